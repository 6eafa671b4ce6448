#include <gtest/gtest.h>

#include "fake_machine.h"
#include "pcsim/video/colour.h"
#include "pcsim/video/events.h"
#include "pcsim/video/font.h"
#include "pcsim/video/vga.h"

namespace pcsim::video {
namespace {

using testing::Rig;

constexpr uint16_t Graphics = 0xA000, ColourText = 0xB800;

Rgb dacRgb(uint8_t r, uint8_t g, uint8_t b) { return fromDac(r, g, b); }

struct ModeCase {
  uint8_t mode;
  int width, height;
  bool text;
  uint8_t columns;
  double frameRateHz;
};

class VgaModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(VgaModes, SetModeProgramsGeometryTimingAndBiosData) {
  const ModeCase c = GetParam();
  Rig rig("vga");
  rig.setMode(c.mode);
  const Image screen = rig.card->render();
  EXPECT_EQ(screen.width, c.width);
  EXPECT_EQ(screen.height, c.height);
  EXPECT_EQ(rig.card->inTextMode(), c.text);
  EXPECT_EQ(rig.card->currentMode(), c.mode);
  EXPECT_EQ(rig.bdaByte(0x449), c.mode);
  EXPECT_EQ(rig.bdaByte(0x44A), c.columns);
  EXPECT_EQ(rig.bdaByte(0x463), 0xD4);
  const BiosRegs r = rig.bios(0x0F00);
  EXPECT_EQ(r.al(), c.mode);
  EXPECT_EQ(r.ah(), c.columns);
  const auto& vga = static_cast<const VgaCard&>(*rig.card);
  EXPECT_NEAR(vga.timing().frameRateHz(), c.frameRateHz, 0.5);
  EXPECT_TRUE(rig.machine.logged("mode", "set mode " + hex(c.mode, 2)));
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Vga, VgaModes,
                         ::testing::Values(ModeCase{0x03, 720, 400, true, 80, 70.1},
                                           ModeCase{0x06, 640, 200, false, 80, 70.1},
                                           ModeCase{0x10, 640, 350, false, 80, 70.1},
                                           ModeCase{0x12, 640, 480, false, 80, 59.9},
                                           ModeCase{0x13, 320, 200, false, 40, 70.1}));

TEST(Vga, ModeSetWithBitSevenKeepsMemoryAndReportsIt) {
  Rig rig("vga");
  rig.setMode(0x13);
  rig.poke(Graphics, 10, 0x2A);
  rig.setMode(0x93);
  EXPECT_EQ(rig.peek(Graphics, 10), 0x2A);
  EXPECT_EQ(rig.bios(0x0F00).al(), 0x93);
  rig.setMode(0x13);
  EXPECT_EQ(rig.peek(Graphics, 10), 0x00);
  EXPECT_EQ(rig.bios(0x0F00).al(), 0x13);
}

TEST(Vga, ModesOfTheRealBiosThatAreNotModelledStopTheRun) {
  Rig rig("vga");
  rig.setMode(0x04);
  ASSERT_EQ(rig.machine.unsupportedCalls.size(), 1u);
  EXPECT_NE(rig.machine.unsupportedCalls[0].find("0x04"), std::string::npos);
  rig.machine.unsupportedCalls.clear();
  rig.setMode(0x5F);  // a Super VGA mode: a plain VGA BIOS ignores it
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
  EXPECT_EQ(rig.card->currentMode(), 0x03);
}

// Mode 07h on a VGA (the BIOS sets it whatever the display): 80x25 text
// at B0000h through the monochrome ports, the attributes shown in grey
// (normal 2Ah, intensified 3Fh), the colour window left undecoded.
TEST(Vga, MonochromeTextModeShowsGreyTextAtB000) {
  Rig rig("vga");
  rig.setMode(0x07);
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
  EXPECT_EQ(rig.card->currentMode(), 0x07);
  EXPECT_TRUE(rig.card->inTextMode());
  EXPECT_EQ(rig.bdaByte(0x449), 0x07);
  EXPECT_EQ(rig.bdaByte(0x463), 0xB4);
  constexpr uint16_t MonoText = 0xB000;
  const uint8_t cells[] = {0xDB, 0x07, 0xDB, 0x0F, 0xDB, 0x70, 0xDB, 0x00};  // full blocks
  for (uint16_t i = 0; i < sizeof cells; ++i) rig.poke(MonoText, i, cells[i]);
  EXPECT_EQ(rig.peek(ColourText, 0), 0xFF);
  const Image screen = rig.card->render();
  ASSERT_EQ(screen.width, 720);
  ASSERT_EQ(screen.height, 400);
  EXPECT_EQ(screen.at(4, 8), dacRgb(0x2A, 0x2A, 0x2A));
  EXPECT_EQ(screen.at(9 + 4, 8), dacRgb(0x3F, 0x3F, 0x3F));
  EXPECT_EQ(screen.at(18 + 4, 8), dacRgb(0, 0, 0));  // reverse video: the block in the black foreground
  EXPECT_EQ(screen.at(27 + 4, 8), dacRgb(0, 0, 0));
  EXPECT_NEAR(static_cast<const VgaCard&>(*rig.card).timing().frameRateHz(), 70.1, 0.5);
}

// Mode 12h, every pixel of the first eight written through a map mask:
// the pixel value is the set of planes written; the default attribute
// palette and DAC show it as the EGA colours.
struct MapMaskCase {
  uint8_t mask;
  Rgb colour;
};
class VgaMapMask : public ::testing::TestWithParam<MapMaskCase> {};

TEST_P(VgaMapMask, PlanarWritesLandInTheMaskedPlanes) {
  Rig rig("vga");
  rig.setMode(0x12);
  rig.outIndexed(0x3C4, 0x02, GetParam().mask);
  rig.poke(Graphics, 0, 0xFF);
  rig.outIndexed(0x3C4, 0x02, 0x0F);
  const Image s = rig.card->render();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.at(x, 0), GetParam().colour) << x;
  EXPECT_EQ(s.at(8, 0), Rgb{});
  EXPECT_EQ(s.at(0, 1), Rgb{});
  EXPECT_TRUE(rig.machine.logged("port", "port 3C5 <- " + hex(GetParam().mask, 2) + " (sequencer map mask)"));
}

INSTANTIATE_TEST_SUITE_P(Vga, VgaMapMask,
                         ::testing::Values(MapMaskCase{0x01, dacRgb(0, 0, 0x2A)}, MapMaskCase{0x04, dacRgb(0x2A, 0, 0)},
                                           MapMaskCase{0x06, dacRgb(0x2A, 0x15, 0)},  // 6 shows brown
                                           MapMaskCase{0x08, dacRgb(0x15, 0x15, 0x15)},
                                           MapMaskCase{0x0F, dacRgb(0x3F, 0x3F, 0x3F)}));

uint8_t readPlane(Rig& rig, int plane, uint16_t offset) {
  rig.outIndexed(0x3CE, 0x04, static_cast<uint8_t>(plane));
  return rig.peek(Graphics, offset);
}

// The graphics controller's write path, one case per feature: the value
// each plane holds afterwards, starting from planes 0..3 = 0xF0, 0x0F,
// 0xAA, 0x55 loaded into the latches by a read.
struct WriteCase {
  const char* name;
  uint8_t mode, setReset, enableSetReset, rotate, bitMask, value;
  std::array<uint8_t, 4> planes;
};
class VgaWriteModes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(VgaWriteModes, PlanesHoldWhatTheWriteModeComputes) {
  const WriteCase c = GetParam();
  Rig rig("vga");
  rig.setMode(0x12);
  constexpr uint8_t Initial[4] = {0xF0, 0x0F, 0xAA, 0x55};
  for (int p = 0; p < 4; ++p) {
    rig.outIndexed(0x3C4, 0x02, static_cast<uint8_t>(1 << p));
    rig.poke(Graphics, 100, Initial[p]);
  }
  rig.outIndexed(0x3C4, 0x02, 0x0F);
  rig.peek(Graphics, 100);  // loads the latches
  rig.outIndexed(0x3CE, 0x00, c.setReset);
  rig.outIndexed(0x3CE, 0x01, c.enableSetReset);
  rig.outIndexed(0x3CE, 0x03, c.rotate);
  rig.outIndexed(0x3CE, 0x08, c.bitMask);
  rig.outIndexed(0x3CE, 0x05, c.mode);
  rig.poke(Graphics, 100, c.value);
  rig.outIndexed(0x3CE, 0x05, 0x00);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(readPlane(rig, p, 100), c.planes[p]) << c.name << " plane " << p;
}

INSTANTIATE_TEST_SUITE_P(
    Vga, VgaWriteModes,
    ::testing::Values(
        WriteCase{"mode 0 plain", 0, 0, 0, 0, 0xFF, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
        WriteCase{"mode 0 bit mask keeps latched bits", 0, 0, 0, 0, 0x0F, 0x00, {0xF0, 0x00, 0xA0, 0x50}},
        WriteCase{"mode 0 set/reset on planes 0 and 2", 0, 0x05, 0x05, 0, 0xFF, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
        WriteCase{"mode 0 rotate by 4", 0, 0, 0, 0x04, 0xFF, 0x12, {0x21, 0x21, 0x21, 0x21}},
        WriteCase{"mode 0 XOR with latches", 0, 0, 0, 0x18, 0xFF, 0xFF, {0x0F, 0xF0, 0x55, 0xAA}},
        WriteCase{"mode 0 AND with latches", 0, 0, 0, 0x08, 0xFF, 0x3C, {0x30, 0x0C, 0x28, 0x14}},
        WriteCase{"mode 0 OR with latches", 0, 0, 0, 0x10, 0xFF, 0x01, {0xF1, 0x0F, 0xAB, 0x55}},
        WriteCase{"mode 1 copies the latches", 1, 0, 0, 0, 0x00, 0x00, {0xF0, 0x0F, 0xAA, 0x55}},
        WriteCase{"mode 2 colour 9 under a bit mask", 2, 0, 0, 0, 0xC0, 0x09, {0xF0, 0x0F, 0x2A, 0xD5}},
        WriteCase{"mode 3 set/reset through rotated data", 3, 0x0A, 0, 0, 0xFF, 0x81, {0x70, 0x8F, 0x2A, 0xD5}}));

TEST(Vga, ReadModeOneComparesColours) {
  Rig rig("vga");
  rig.setMode(0x12);
  // Pixels 0..7 of byte 0 get colours 0,1,..,7 with write mode 2.
  rig.outIndexed(0x3CE, 0x05, 0x02);
  for (uint8_t x = 0; x < 8; ++x) {
    rig.outIndexed(0x3CE, 0x08, static_cast<uint8_t>(0x80 >> x));
    rig.peek(Graphics, 0);
    rig.poke(Graphics, 0, x);
  }
  rig.outIndexed(0x3CE, 0x08, 0xFF);
  rig.outIndexed(0x3CE, 0x05, 0x08);  // read mode 1
  struct {
    uint8_t compare, dontCare, expected;
  } cases[] = {
      {0x05, 0x0F, 0x04},  // only pixel 5 has colour 5
      {0x01, 0x01, 0x55},  // odd pixels when only plane 0 counts
      {0x00, 0x00, 0xFF},  // nothing counts: every pixel matches
  };
  for (const auto& c : cases) {
    rig.outIndexed(0x3CE, 0x02, c.compare);
    rig.outIndexed(0x3CE, 0x07, c.dontCare);
    EXPECT_EQ(rig.peek(Graphics, 0), c.expected);
  }
  rig.outIndexed(0x3CE, 0x05, 0x00);
  const Image s = rig.card->render();
  EXPECT_EQ(s.at(4, 0), dacRgb(0x2A, 0, 0));
  EXPECT_EQ(s.at(7, 0), dacRgb(0x2A, 0x2A, 0x2A));
}

TEST(Vga, Mode13StoresOneBytePerPixelThroughChainFour) {
  Rig rig("vga");
  rig.setMode(0x13);
  struct {
    uint16_t offset;
    uint8_t value;
    int x, y;
  } pixels[] = {{0, 1, 0, 0}, {1, 40, 1, 0}, {3, 44, 3, 0}, {319, 48, 319, 0}, {320, 52, 0, 1}, {63999, 15, 319, 199}};
  for (const auto& p : pixels) rig.poke(Graphics, p.offset, p.value);
  const Image s = rig.card->render();
  const auto dac = defaultDac256();
  for (const auto& p : pixels) {
    EXPECT_EQ(rig.peek(Graphics, p.offset), p.value);
    const DacEntry e = dac[p.value];
    EXPECT_EQ(s.at(p.x, p.y), fromDac(e.red, e.green, e.blue)) << p.offset;
  }
  EXPECT_EQ(s.at(2, 0), Rgb{});
  // Chain 4 puts byte n in plane n & 3: a planar read of plane 1 at the
  // same address finds the pixel written at offset 1.
  rig.outIndexed(0x3C4, 0x04, 0x06);
  EXPECT_EQ(readPlane(rig, 1, 0), 40);
}

TEST(Vga, DacLoadsAutoIncrementAndReadBack) {
  Rig rig("vga");
  rig.setMode(0x13);
  rig.out(0x3C8, 254);
  const uint8_t data[] = {0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x01, 0x02, 0xC3};
  for (uint8_t v : data) rig.out(0x3C9, v);  // entries 254, 255, then 0 (wraps), 6-bit each
  const auto& vga = static_cast<const VgaCard&>(*rig.card);
  EXPECT_EQ(vga.dac(254), (DacEntry{0x3F, 0, 0}));
  EXPECT_EQ(vga.dac(255), (DacEntry{0, 0x3F, 0}));
  EXPECT_EQ(vga.dac(0), (DacEntry{1, 2, 3}));
  EXPECT_EQ(rig.in(0x3C8), 1);
  rig.out(0x3C7, 255);
  EXPECT_EQ(rig.in(0x3C7), 0x03);
  const uint8_t expected[] = {0x00, 0x3F, 0x00, 0x01, 0x02, 0x03};
  for (uint8_t v : expected) EXPECT_EQ(rig.in(0x3C9), v);
  rig.poke(Graphics, 0, 254);
  rig.poke(Graphics, 1, 255);
  Image s = rig.card->render();
  EXPECT_EQ(s.at(0, 0), (Rgb{0xFF, 0, 0}));
  EXPECT_EQ(s.at(1, 0), (Rgb{0, 0xFF, 0}));
  EXPECT_EQ(s.at(2, 0), fromDac(1, 2, 3));
  // The PEL mask ANDs every index: 254 & 0x0F = 14, the default yellow.
  rig.out(0x3C6, 0x0F);
  s = rig.card->render();
  EXPECT_EQ(s.at(0, 0), fromDac(0x3F, 0x3F, 0x15));
  EXPECT_EQ(rig.in(0x3C6), 0x0F);
}

TEST(Vga, AttributeFlipFlopAlternatesAndStatusReadResetsIt) {
  Rig rig("vga");
  rig.setMode(0x12);
  rig.in(0x3DA);
  rig.out(0x3C0, 0x01);  // index 1, palette address source off: screen blank
  EXPECT_EQ(rig.in(0x3C0), 0x01);
  rig.out(0x3C0, 0x3C);  // data: palette 1 = 3Ch
  rig.out(0x3C0, 0x02);  // index again
  rig.in(0x3DA);         // back to index state
  rig.out(0x3C0, 0x21);  // index 1 with the palette shown
  EXPECT_EQ(rig.in(0x3C0), 0x21);
  EXPECT_EQ(rig.in(0x3C1), 0x3C);
  rig.outIndexed(0x3C4, 0x02, 0x01);
  rig.poke(Graphics, 0, 0x80);
  EXPECT_EQ(rig.card->render().at(0, 0), dacRgb(0x3F, 0x15, 0x15));
  // The second write after the status read was data, not an index.
  rig.in(0x3DA);
  rig.out(0x3C0, 0x01);
  rig.out(0x3C0, 0x02);
  rig.out(0x3C0, 0x21);
  rig.in(0x3DA);
  rig.out(0x3C0, 0x21);
  EXPECT_EQ(rig.in(0x3C1), 0x02);
}

TEST(Vga, ClearedPaletteAddressSourceBlanksTheScreen) {
  Rig rig("vga");
  rig.setMode(0x13);
  rig.poke(Graphics, 0, 15);
  EXPECT_EQ(rig.card->render().at(0, 0), (Rgb{0xFF, 0xFF, 0xFF}));
  rig.in(0x3DA);
  rig.out(0x3C0, 0x00);
  EXPECT_EQ(rig.card->render().at(0, 0), Rgb{});
  rig.out(0x3C0, 0x00);
  rig.out(0x3C0, 0x20);
  EXPECT_EQ(rig.card->render().at(0, 0), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(Vga, PaletteServicesSetAttributeAndDacRegisters) {
  Rig rig("vga");
  rig.setMode(0x12);
  rig.bios(0x1010, 0x0020, 0x2A15, 0x3F00);  // DAC 20h = (3Fh, 2Ah, 15h)
  rig.bios(0x1000, 0x2005);                  // palette 5 -> DAC 20h
  rig.outIndexed(0x3C4, 0x02, 0x05);
  rig.poke(Graphics, 0, 0x80);
  EXPECT_EQ(rig.card->render().at(0, 0), fromDac(0x3F, 0x2A, 0x15));
  EXPECT_EQ(rig.bios(0x1007, 0x0005).bh(), 0x20);
  const BiosRegs read = rig.bios(0x1015, 0x0020);
  EXPECT_EQ(read.dh(), 0x3F);
  EXPECT_EQ(read.ch(), 0x2A);
  EXPECT_EQ(read.cl(), 0x15);
  // Blocks: three entries from 0000:0500 into DAC 10h..12h, read back to 0600.
  const uint8_t block[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::copy(std::begin(block), std::end(block), rig.machine.memory.begin() + 0x500);
  rig.bios(0x1012, 0x0010, 3, 0x0500);
  rig.bios(0x1017, 0x0010, 3, 0x0600);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(rig.machine.memory[0x600 + i], block[i]);
  EXPECT_EQ(static_cast<const VgaCard&>(*rig.card).dac(0x12), (DacEntry{7, 8, 9}));
}

TEST(Vga, StateInformationAnswersWithAl1BAndFillsTheBuffer) {
  Rig rig("vga");
  rig.setMode(0x13);
  const BiosRegs r = rig.bios(0x1B00, 0, 0, 0, 0x0050, 0x0010);
  EXPECT_EQ(r.al(), 0x1B);
  const uint8_t* b = &rig.machine.memory[0x510];
  EXPECT_EQ(b[0] | b[1] << 8, VgaCard::StaticFunctionalityOffset);
  EXPECT_EQ(b[2] | b[3] << 8, 0xC000);
  EXPECT_EQ(b[0x04], 0x13);
  EXPECT_EQ(b[0x05], 40);
  EXPECT_EQ(b[0x22], 25);
  EXPECT_EQ(b[0x25], 0x08);
  EXPECT_EQ(b[0x27] | b[0x28] << 8, 256);
  EXPECT_EQ(b[0x31], 3);
  // The static table in the ROM lists mode 13h (byte 2, bit 3) and 12h.
  const auto rom = rig.card->rom();
  ASSERT_GT(rom.size(), VgaCard::StaticFunctionalityOffset + 2u);
  EXPECT_EQ(rom[0], 0x55);
  EXPECT_EQ(rom[1], 0xAA);
  EXPECT_EQ(rom[VgaCard::StaticFunctionalityOffset + 2] & 0x0C, 0x0C);
  const BiosRegs dcc = rig.bios(0x1A00);
  EXPECT_EQ(dcc.al(), 0x1A);
  EXPECT_EQ(dcc.bl(), 0x08);
}

// The IBM VGA BIOS has no VESA extension: like any BIOS for a function
// it lacks, it returns with AX as called, and a program probing for VBE
// goes on (the run must not stop).
TEST(Vga, VesaFunctionsAreUnknownToAPlainVga) {
  Rig rig("vga");
  const BiosRegs r = rig.bios(0x4F00, 0, 0, 0, 0x0050, 0);
  EXPECT_EQ(r.ax, 0x4F00);
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
}

TEST(Vga, TextModeRendersCharactersThroughTheFontInPlaneTwo) {
  Rig rig("vga");
  rig.setMode(0x03);
  rig.poke(ColourText, 0, 'A');
  rig.poke(ColourText, 1, 0x1E);  // yellow on blue
  rig.poke(ColourText, 2, 0xC4);  // horizontal line: reaches into the ninth column
  rig.poke(ColourText, 3, 0x07);
  rig.poke(ColourText, 4, '-');  // not a line-graphics character: ninth column blank
  rig.poke(ColourText, 5, 0x07);
  const Image s = rig.card->render();
  const Font& f = builtinFont(16);
  const Rgb yellow = fromDac(0x3F, 0x3F, 0x15), blue = fromDac(0, 0, 0x2A), grey = fromDac(0x2A, 0x2A, 0x2A);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(s.at(x, y), (f.row('A', y) & (0x80 >> x)) ? yellow : blue) << x << "," << y;
    EXPECT_EQ(s.at(8, y), blue);
    EXPECT_EQ(s.at(9 + 8, y), (f.row(0xC4, y) & 1) ? grey : Rgb{});
    EXPECT_EQ(s.at(18 + 8, y), Rgb{});
  }
  // A font change in plane 2 shows at once, as on the hardware.
  rig.outIndexed(0x3C4, 0x02, 0x04);
  rig.outIndexed(0x3C4, 0x04, 0x06);
  rig.outIndexed(0x3CE, 0x05, 0x00);
  rig.outIndexed(0x3CE, 0x06, 0x04);
  rig.poke(Graphics, 'A' * 32, 0xFF);
  rig.outIndexed(0x3C4, 0x02, 0x03);
  rig.outIndexed(0x3C4, 0x04, 0x02);
  rig.outIndexed(0x3CE, 0x05, 0x10);
  rig.outIndexed(0x3CE, 0x06, 0x0E);
  EXPECT_EQ(rig.card->render().at(0, 0), yellow);
}

TEST(Vga, Mode6InterleavesEvenAndOddRowsInWhiteOnBlack) {
  Rig rig("vga");
  rig.setMode(0x06);
  struct {
    uint16_t offset;
    int y;
  } rows[] = {{0x0000, 0}, {0x2000, 1}, {0x0050, 2}, {0x3EF0, 199}};
  for (const auto& r : rows) rig.poke(ColourText, r.offset, 0x81);
  const Image s = rig.card->render();
  for (const auto& r : rows) {
    EXPECT_EQ(s.at(0, r.y), (Rgb{0xFF, 0xFF, 0xFF})) << r.y;
    EXPECT_EQ(s.at(1, r.y), Rgb{}) << r.y;
    EXPECT_EQ(s.at(7, r.y), (Rgb{0xFF, 0xFF, 0xFF})) << r.y;
  }
  EXPECT_EQ(s.at(0, 3), Rgb{});
}

TEST(Vga, MemoryWindowFollowsTheGraphicsControllerMemoryMap) {
  Rig rig("vga");
  rig.setMode(0x03);
  EXPECT_FALSE(rig.decodes(Graphics, 0));
  EXPECT_FALSE(rig.decodes(0xB000, 0));
  EXPECT_TRUE(rig.decodes(ColourText, 0));
  rig.setMode(0x12);
  EXPECT_TRUE(rig.decodes(Graphics, 0xFFFF));
  EXPECT_FALSE(rig.decodes(ColourText, 0));
  rig.outIndexed(0x3CE, 0x06, 0x01);  // map 0: A0000..BFFFF
  EXPECT_TRUE(rig.decodes(ColourText, 0));
  rig.out(0x3C2, 0xE1);  // RAM disabled
  EXPECT_FALSE(rig.decodes(Graphics, 0));
}

TEST(Vga, CrtcPortsFollowTheMiscOutputIoSelect) {
  Rig rig("vga");
  EXPECT_EQ(rig.in(0x3CC), 0x67);
  EXPECT_TRUE(rig.card->ownsPort(0x3D4));
  EXPECT_FALSE(rig.card->ownsPort(0x3B4));
  rig.out(0x3C2, 0x66);
  EXPECT_FALSE(rig.card->ownsPort(0x3D5));
  EXPECT_TRUE(rig.card->ownsPort(0x3B5));
  EXPECT_TRUE(rig.card->ownsPort(0x3BA));
  rig.outIndexed(0x3B4, 0x0C, 0x12);
  EXPECT_EQ(rig.in(0x3B5), 0x12);
}

TEST(Vga, ProtectBitLocksTheTimingRegisters) {
  Rig rig("vga");
  rig.setMode(0x12);
  rig.outIndexed(0x3D4, 0x01, 0x27);
  rig.out(0x3D4, 0x01);
  EXPECT_EQ(rig.in(0x3D5), 0x4F);
  rig.outIndexed(0x3D4, 0x11, 0x0C);  // protect off
  rig.outIndexed(0x3D4, 0x01, 0x27);
  rig.out(0x3D4, 0x01);
  EXPECT_EQ(rig.in(0x3D5), 0x27);
  EXPECT_EQ(rig.card->render().width, 320);
}

TEST(Vga, UnknownExtendedRegistersReadZeroAndKeepNothing) {
  Rig rig("vga");
  rig.outIndexed(0x3C4, 0x0B, 0x55);
  rig.out(0x3C4, 0x0B);
  EXPECT_EQ(rig.in(0x3C5), 0x00);
  rig.in(0x3DA);
  rig.out(0x3C0, 0x36);
  const uint8_t saved = rig.in(0x3C1);
  rig.out(0x3C0, saved ^ 0x10);
  rig.in(0x3DA);
  rig.out(0x3C0, 0x36);
  EXPECT_EQ(rig.in(0x3C1), saved);
  rig.outIndexed(0x3D4, 0x33, 0x0F);
  rig.out(0x3D4, 0x33);
  EXPECT_EQ(rig.in(0x3D5), 0x00);
}

// Vertical retrace (bit 3) and display disabled (bit 0) of input status 1
// over one frame of mode 12h: 525 lines of 800 dots at 25.175 MHz, picture
// on lines 0..479, retrace from line 490 for 2 lines.
TEST(Vga, StatusBitsFollowTheBeamOverVirtualTime) {
  Rig rig("vga");
  rig.setMode(0x12);
  const double line = 800 / 25.175e6;
  struct {
    double lines;
    uint8_t bits;
  } samples[] = {{0.01, 0x00},  {100.5, 0x00}, {100.95, 0x01}, {479.5, 0x00},  {480.5, 0x01},      {490.5, 0x09},
                 {491.5, 0x09}, {492.5, 0x01}, {524.5, 0x01},  {525.01, 0x00}, {525 + 490.5, 0x09}};
  for (const auto& s : samples) {
    rig.machine.now = s.lines * line;
    EXPECT_EQ(rig.in(0x3DA) & 0x09, s.bits) << s.lines;
  }
}

}  // namespace
}  // namespace pcsim::video
