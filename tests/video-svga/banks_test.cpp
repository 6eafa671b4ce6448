// Bank switching as the hardware does it: a byte written through the
// window at A000h while bank n is selected lands at linear address
// n * 64 KB + offset of video memory, reads back through the same bank
// and shows on the 640x480 screen; every bank register write is logged.
// Then each chip's own rules: the Paradise lock, the Tseng KEY, the
// Trident bit-1 inversion and old/new mode, the ATI bits kept beside the
// bank, the Oak and Tseng read and write banks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcsim/video/colour.h"
#include "pcsim/video/svga/svga_card.h"
#include "tests/video-svga/chips.h"

namespace pcsim::video::svga::testing {
namespace {

constexpr uint16_t Window = 0xA000;
constexpr int Width = 640;

std::vector<std::string> bankEvents(const Rig& rig) {
  std::vector<std::string> out;
  for (const auto& [category, text] : rig.machine.events)
    if (category == "bank") out.push_back(text);
  return out;
}

// DAC entry `index` set through the ports to a colour no default entry has.
Rgb setDacEntry(Rig& rig, uint8_t index) {
  rig.out(0x3C8, index);
  const uint8_t r = 0x3F, g = static_cast<uint8_t>(index & 0x3F), b = 0x21;
  rig.out(0x3C9, r);
  rig.out(0x3C9, g);
  rig.out(0x3C9, b);
  return fromDac(r, g, b);
}

Rgb pixelAtLinear(const Image& screen, uint32_t linear, int pitch = Width) {
  return screen.at(static_cast<int>(linear % static_cast<uint32_t>(pitch)),
                   static_cast<int>(linear / static_cast<uint32_t>(pitch)));
}

class Banks : public ::testing::TestWithParam<Chip> {};

TEST_P(Banks, ModeShowsA640x480ScreenCleared) {
  Rig rig(GetParam().card);
  GetParam().setMode(rig);
  EXPECT_FALSE(rig.card->inTextMode());
  const Image screen = rig.card->render();
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  const Rgb background = screen.at(0, 0);
  for (int y = 0; y < 480; y += 37)
    for (int x = 0; x < 640; x += 41) ASSERT_EQ(screen.at(x, y), background);
}

TEST_P(Banks, WriteInBankNLandsAtNTimes64KPlusOffset) {
  struct Case {
    uint8_t bank;
    uint16_t offset;
    uint8_t value;
  };
  const Case cases[] = {{0, 0x0000, 0x11}, {1, 0x0000, 0x22}, {1, 0xFFFF, 0x33},
                        {3, 0x1234, 0x44}, {4, 0xAFFF, 0x55}, {2, 0x8000, 0x66}};
  Rig rig(GetParam().card);
  GetParam().setMode(rig);
  std::vector<Rgb> colours;
  for (const Case& c : cases) colours.push_back(setDacEntry(rig, c.value));
  std::vector<std::string> expectedEvents;
  for (const Case& c : cases) {
    GetParam().selectBank(rig, c.bank);
    expectedEvents.push_back("bank <- " + std::to_string(c.bank));
    rig.poke(Window, c.offset, c.value);
    EXPECT_EQ(rig.peek(Window, c.offset), c.value) << "bank " << int(c.bank);
  }
  EXPECT_EQ(bankEvents(rig), expectedEvents);

  // Each byte sits in its own bank: reading another bank at the same
  // offset does not see it, going back does.
  GetParam().selectBank(rig, 5);
  EXPECT_EQ(rig.peek(Window, 0x1234), 0x00);
  GetParam().selectBank(rig, 3);
  EXPECT_EQ(rig.peek(Window, 0x1234), 0x44);

  const Image screen = rig.card->render();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const uint32_t linear = cases[i].bank * 0x10000u + cases[i].offset;
    EXPECT_EQ(pixelAtLinear(screen, linear), colours[i]) << "linear " << std::hex << linear;
  }
  EXPECT_EQ(pixelAtLinear(screen, 0x20000 + 0x1234), pixelAtLinear(screen, 5)) << "untouched memory stays clear";
}

TEST_P(Banks, ModeSetPutsTheWindowBackAtBankZero) {
  Rig rig(GetParam().card);
  GetParam().setMode(rig);
  GetParam().selectBank(rig, 2);
  GetParam().setMode(rig);
  const auto& card = dynamic_cast<const SvgaCard&>(*rig.card);
  EXPECT_EQ(card.writeBankOffset(), 0u);
  EXPECT_EQ(card.readBankOffset(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Chips, Banks,
                         ::testing::Values(Paradise, Ati, Trident, Tseng, Oak, vesaChip("vesa", 1),
                                           vesaChip("vesa-gran4k", 16), vesaChip("vesa-nowinfunc", 1)),
                         chipName);

const SvgaCard& svgaOf(const Rig& rig) { return dynamic_cast<const SvgaCard&>(*rig.card); }

// --- Paradise: PR5 locks PR0A..PR4 -------------------------------------

TEST(ParadiseLock, LockedRegistersIgnoreWritesAndReadZero) {
  struct Step {
    uint8_t lock;
    uint8_t written;   // to PR0A
    uint8_t readBack;  // from PR0A
    uint32_t offset;   // where the window is afterwards
  };
  const Step steps[] = {
      {0x00, 0x30, 0x00, 0x00000},  // power-on lock: nothing happens
      {0x05, 0x30, 0x30, 0x30000},  // opened: bank 3
      {0x05, 0x31, 0x31, 0x31000},  // 4 KB steps
      {0x05, 0xFF, 0x7F, 0x7F000},  // seven bank bits
      {0x02, 0x10, 0x00, 0x7F000},  // locked again: ignored, reads 0, window stays
      {0x0D, 0x10, 0x10, 0x10000},  // only the low three bits of PR5 unlock
  };
  Rig rig("paradise");
  rig.setMode(0x5F);
  for (const Step& s : steps) {
    rig.outIndexed(0x3CE, 0x0F, s.lock);
    EXPECT_EQ(rig.in(0x3CF), s.lock) << "PR5 reads back as written";
    rig.outIndexed(0x3CE, 0x09, s.written);
    EXPECT_EQ(rig.in(0x3CF), s.readBack) << "lock " << int(s.lock) << " wrote " << int(s.written);
    EXPECT_EQ(svgaOf(rig).writeBankOffset(), s.offset);
  }
}

TEST(ParadiseLock, MemorySizeBitsOfPr1AreFixed) {
  Rig rig("paradise");
  rig.outIndexed(0x3CE, 0x0F, 0x05);
  rig.outIndexed(0x3CE, 0x0B, 0x05);
  EXPECT_EQ(rig.in(0x3CF), 0x85);  // bits 6-7: 10b, 512 KB
}

// --- Tseng: the KEY ------------------------------------------------------

// The input status port (3DAh, or 3BAh with monochrome addressing) resets
// the attribute controller's flip-flop to the index.
uint8_t readAttribute(Rig& rig, uint8_t index, uint16_t status = 0x3DA) {
  rig.in(status);
  rig.out(0x3C0, index | 0x20);
  return rig.in(0x3C1);
}
void writeAttribute(Rig& rig, uint8_t index, uint8_t value, uint16_t status = 0x3DA) {
  rig.in(status);
  rig.out(0x3C0, index | 0x20);
  rig.out(0x3C0, value);
}

TEST(TsengKey, GuardsTheExtendedRegistersButNotTheSegmentSelectOrCrtc33) {
  struct Step {
    uint8_t compatibility, modeControl;
    bool keyOn;
  };
  const Step steps[] = {{0x00, 0x00, false}, {0x03, 0x00, false}, {0x03, 0xA0, true},
                        {0x01, 0xA0, false}, {0x03, 0x29, false}, {0x03, 0xA0, true}};
  Rig rig("tseng");
  for (const Step& s : steps) {
    rig.out(0x3BF, s.compatibility);
    rig.out(0x3D8, s.modeControl);
    writeAttribute(rig, 0x16, 0x00);
    writeAttribute(rig, 0x16, 0x5A);
    EXPECT_EQ(readAttribute(rig, 0x16), s.keyOn ? 0x5A : 0x00) << int(s.compatibility) << "/" << int(s.modeControl);
    rig.outIndexed(0x3D4, 0x36, 0x00);
    rig.outIndexed(0x3D4, 0x36, 0x12);
    EXPECT_EQ(rig.in(0x3D5), s.keyOn ? 0x12 : 0x00);
    rig.outIndexed(0x3D4, 0x33, 0xF9);
    EXPECT_EQ(rig.in(0x3D5), 0x09) << "CRTC 33h is open; its reserved high bits read 0";
    rig.out(0x3CD, 0x21);
    EXPECT_EQ(rig.in(0x3CD), 0x21);
    EXPECT_EQ(svgaOf(rig).readBankOffset(), 0x20000u);
    EXPECT_EQ(svgaOf(rig).writeBankOffset(), 0x10000u);
  }
}

TEST(TsengKey, MonochromeAddressingTakesTheKeyAt3B8) {
  Rig rig("tseng");
  rig.out(0x3C2, 0x62);  // miscellaneous output: monochrome I/O addresses
  rig.out(0x3BF, 0x03);
  rig.out(0x3D8, 0xA0);
  writeAttribute(rig, 0x16, 0x10, 0x3BA);
  EXPECT_EQ(readAttribute(rig, 0x16, 0x3BA), 0x00) << "3D8h is not decoded with monochrome addressing";
  rig.out(0x3B8, 0xA0);
  writeAttribute(rig, 0x16, 0x10, 0x3BA);
  EXPECT_EQ(readAttribute(rig, 0x16, 0x3BA), 0x10);
}

TEST(TsengBanks, ReadAndWriteBanksAreSeparate) {
  Rig rig("tseng");
  rig.setMode(0x2E);
  rig.out(0x3CD, 0x03);  // write bank 3, read bank 0
  rig.poke(Window, 0x0100, 0xAB);
  EXPECT_EQ(rig.peek(Window, 0x0100), 0x00);
  rig.out(0x3CD, 0x33);
  EXPECT_EQ(rig.peek(Window, 0x0100), 0xAB);
  EXPECT_EQ(bankEvents(rig), (std::vector<std::string>{"bank <- read 0, write 3", "bank <- 3"}));
}

TEST(TsengDisplay, Crtc33MovesTheDisplayStartPast64K) {
  Rig rig("tseng");
  rig.setMode(0x2E);
  const Rgb colour = setDacEntry(rig, 0x99);
  rig.out(0x3CD, 0x44);
  rig.poke(Window, 0x0000, 0x99);  // linear 40000h
  EXPECT_NE(rig.card->render().at(0, 0), colour);
  rig.outIndexed(0x3D4, 0x33, 0x01);  // display start bit 16: plane address 10000h = byte 40000h
  EXPECT_EQ(rig.card->render().at(0, 0), colour);
}

// --- Trident: bit 1 inverted, old and new mode -------------------------

TEST(TridentBank, BitOneIsInvertedAsWrittenAndReadsBackAsTheBank) {
  struct Case {
    uint8_t written;
    uint8_t bank;
  };
  const Case cases[] = {{0x02, 0}, {0x03, 1}, {0x00, 2}, {0x01, 3}, {0x06, 4}, {0x0D, 15}};
  Rig rig("trident");
  rig.setMode(0x5D);
  rig.out(0x3C4, 0x0B);
  EXPECT_EQ(rig.in(0x3C5), 0x04);
  for (const Case& c : cases) {
    rig.outIndexed(0x3C4, 0x0E, c.written);
    EXPECT_EQ(rig.in(0x3C5), c.bank) << "wrote " << int(c.written);
    EXPECT_EQ(svgaOf(rig).writeBankOffset(), c.bank * 0x10000u);
  }
}

TEST(TridentBank, OldModeRegistersHoldNoBank) {
  Rig rig("trident");
  rig.setMode(0x5D);
  rig.out(0x3C4, 0x0B);
  rig.in(0x3C5);                      // new mode
  rig.outIndexed(0x3C4, 0x0E, 0x03);  // bank 1
  rig.outIndexed(0x3C4, 0x0B, 0x00);  // a write selects old mode
  rig.outIndexed(0x3C4, 0x0E, 0x06);
  EXPECT_EQ(rig.in(0x3C5), 0x06) << "old-mode Mode Control 1 keeps its value";
  EXPECT_EQ(svgaOf(rig).writeBankOffset(), 0x10000u);
  rig.out(0x3C4, 0x0B);
  rig.in(0x3C5);  // new mode again
  rig.out(0x3C4, 0x0E);
  EXPECT_EQ(rig.in(0x3C5), 0x01);
}

TEST(TridentWindow, MemoryMapOf128KShowsTheNextBankAtB0000) {
  Rig rig("trident");
  rig.setMode(0x5D);
  Trident.selectBank(rig, 2);
  rig.outIndexed(0x3CE, 0x06, 0x01);  // bits 2-3 clear: 128 KB at A0000h
  rig.poke(0xB000, 0x0010, 0x5C);     // window offset 10010h: bank 3
  rig.outIndexed(0x3CE, 0x06, 0x05);  // bit 2 set: 64 KB at A0000h
  EXPECT_FALSE(rig.decodes(0xB000, 0x0010));
  Trident.selectBank(rig, 3);
  EXPECT_EQ(rig.peek(Window, 0x0010), 0x5C);
}

// --- ATI: the other bits of B2h, dual banks ------------------------------

TEST(AtiBank, BitsBesideTheBankAreKept) {
  struct Case {
    uint8_t old;
    uint8_t bank;
    uint8_t expected;
  };
  const Case cases[] = {{0xFF, 2, 0xE5}, {0x00, 3, 0x06}, {0xE1, 0, 0xE1}, {0x1E, 7, 0x0E}};
  for (const Case& c : cases) {
    Rig rig("ati");
    rig.setMode(0x62);
    rig.outIndexed(0x1CE, 0xB2, c.old);
    Ati.selectBank(rig, c.bank);
    rig.out(0x1CE, 0xB2);
    EXPECT_EQ(rig.in(0x1CF), c.expected);
    EXPECT_EQ(svgaOf(rig).writeBankOffset(), c.bank * 0x10000u);
    EXPECT_EQ(svgaOf(rig).readBankOffset(), c.bank * 0x10000u) << "single-bank mode: reads follow writes";
  }
}

TEST(AtiBank, DualBankModeTakesTheReadBankFromBits0And5To7) {
  Rig rig("ati");
  rig.setMode(0x62);
  rig.outIndexed(0x1CE, 0xBE, 0x08);
  rig.outIndexed(0x1CE, 0xB2, 0x46);  // write bank 3 (bits 1-4), read bank 2 (bits 5-7)
  EXPECT_EQ(svgaOf(rig).writeBankOffset(), 0x30000u);
  EXPECT_EQ(svgaOf(rig).readBankOffset(), 0x20000u);
}

TEST(AtiRegisters, MemorySizeReadsAs512K) {
  Rig rig("ati");
  rig.outIndexed(0x1CE, 0xB0, 0x00);
  EXPECT_EQ(rig.in(0x1CF) & 0x18, 0x10);
}

// --- Oak: read bank in the low nibble, write bank in the high one --------

TEST(OakBank, NibblesSelectReadAndWriteBanks) {
  Rig rig("oak");
  rig.setMode(0x53);
  rig.outIndexed(0x3DE, 0x11, 0x41);
  EXPECT_EQ(svgaOf(rig).readBankOffset(), 0x10000u);
  EXPECT_EQ(svgaOf(rig).writeBankOffset(), 0x40000u);
  EXPECT_EQ(rig.in(0x3DF), 0x41);
  EXPECT_EQ(rig.in(0x3DE), 0x51) << "index 11h with the OTI-067 identification bits";
}

// --- plain VGA: no bank at all -------------------------------------------

TEST(PlainVga, ChipBankWritesDoNotMoveTheWindow) {
  Rig rig("vga");
  rig.setMode(0x13);
  rig.poke(Window, 0x0000, 0x12);
  for (const Chip& chip : {Paradise, Ati, Trident, Tseng, Oak}) chip.selectBank(rig, 3);
  EXPECT_EQ(rig.peek(Window, 0x0000), 0x12);
  EXPECT_TRUE(bankEvents(rig).empty());
}

}  // namespace
}  // namespace pcsim::video::svga::testing
