// What identification software sees of each card: the ROM's marks, the
// Trident version register, the Oak index port, the Tseng attribute and
// CRTC registers and the VESA BIOS's answer. Every probe is also put to
// the plain VGA and to the other chips, which must not answer it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pcsim/video/svga/cards.h"
#include "tests/video-svga/chips.h"

namespace pcsim::video::svga::testing {
namespace {

const char* const AllCards[] = {"vga",        "paradise",     "ati",         "trident",        "tseng",
                                "oak",        "vesa",         "vesa-gran4k", "vesa-nowinfunc", "vesa-pitch1024",
                                "vesa-no101", "vesa-lines400"};

std::string romText(const Card& card, size_t offset, size_t length) {
  const auto rom = card.rom();
  return std::string(rom.begin() + static_cast<long>(offset), rom.begin() + static_cast<long>(offset + length));
}

bool startsVesa(std::string_view card) { return card.substr(0, 4) == "vesa"; }

struct Expected {
  bool paradiseText, atiText;
  uint8_t sequencer0B;
  uint8_t oakIndexRead;
  bool attribute16Holds, crtc33Holds;
  bool vbe;
};

Expected expectedFor(std::string_view card) {
  Expected e{false, false, 0x00, 0xFF, false, false, startsVesa(card)};
  if (card == "paradise") e.paradiseText = true;
  if (card == "ati") e.atiText = true;
  if (card == "trident") e.sequencer0B = 0x04;
  if (card == "oak") e.oakIndexRead = 0x5A;
  if (card == "tseng") e.attribute16Holds = e.crtc33Holds = true;
  return e;
}

class Identification : public ::testing::TestWithParam<const char*> {};

TEST_P(Identification, RomHasTheSignatureAndOnlyItsOwnMarks) {
  Rig rig(GetParam());
  const Expected e = expectedFor(GetParam());
  const auto rom = rig.card->rom();
  ASSERT_GE(rom.size(), 0x200u);
  EXPECT_EQ(rom[0], 0x55);
  EXPECT_EQ(rom[1], 0xAA);
  EXPECT_EQ(romText(*rig.card, 0x7D, 4) == "VGA=", e.paradiseText);
  EXPECT_EQ(romText(*rig.card, 0x31, 9) == "761295520", e.atiText);
  if (e.atiText) {
    EXPECT_EQ(rom[0x10] | (rom[0x11] << 8), 0x01CE);
  }
  if (std::string_view(GetParam()) != "vga") {
    // A ROM the BIOS's scan accepts: the size byte covers it and all its
    // bytes add up to zero.
    EXPECT_EQ(rom[2] * 512u, rom.size());
    unsigned sum = 0;
    for (uint8_t b : rom) sum += b;
    EXPECT_EQ(sum & 0xFF, 0u);
  }
}

TEST_P(Identification, TridentVersionRegister) {
  Rig rig(GetParam());
  rig.out(0x3C4, 0x0B);
  EXPECT_EQ(rig.in(0x3C5), expectedFor(GetParam()).sequencer0B);
}

TEST_P(Identification, OakIndexPortAfterIndex1A) {
  Rig rig(GetParam());
  rig.out(0x3DE, 0x1A);
  EXPECT_EQ(rig.in(0x3DE), expectedFor(GetParam()).oakIndexRead);
}

// The Tseng probe: the KEY, then attribute register 16h with bit 4
// toggled and CRTC register 33h with its low four bits toggled; both are
// put back afterwards.
TEST_P(Identification, TsengAttribute16AndCrtc33) {
  Rig rig(GetParam());
  const Expected e = expectedFor(GetParam());
  rig.out(0x3BF, 0x03);
  rig.out(0x3D8, 0xA0);
  rig.in(0x3DA);
  rig.out(0x3C0, 0x36);
  const uint8_t saved = rig.in(0x3C1);
  rig.in(0x3DA);
  rig.out(0x3C0, 0x36);
  rig.out(0x3C0, saved ^ 0x10);
  rig.in(0x3DA);
  rig.out(0x3C0, 0x36);
  const uint8_t toggled = rig.in(0x3C1);
  EXPECT_EQ(toggled != saved, e.attribute16Holds);
  if (e.attribute16Holds) {
    EXPECT_EQ(toggled, saved ^ 0x10);
  }

  rig.out(0x3D4, 0x33);
  const uint8_t crtcSaved = rig.in(0x3D5);
  rig.out(0x3D5, crtcSaved ^ 0x0F);
  const uint8_t crtcToggled = rig.in(0x3D5);
  rig.out(0x3D5, crtcSaved);
  EXPECT_EQ((crtcToggled & 0x0F) != (crtcSaved & 0x0F), e.crtc33Holds);
  EXPECT_EQ(rig.in(0x3D5), crtcSaved);
}

TEST_P(Identification, VesaBiosAnswersOnlyWhereThereIsOne) {
  Rig rig(GetParam());
  const BiosRegs r = rig.bios(0x4F00, 0, 0, 0, 0x2000, 0x0000);
  EXPECT_EQ(r.ax == 0x004F, expectedFor(GetParam()).vbe) << std::hex << r.ax;
  if (!expectedFor(GetParam()).vbe) {
    EXPECT_EQ(r.ax, 0x4F00) << "a BIOS without VBE leaves AX as it was";
  }
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
}

TEST_P(Identification, ChipPortsOfOtherChipsReadAsOpenBus) {
  Rig rig(GetParam());
  const std::string_view card = GetParam();
  const struct {
    const char* owner;
    uint16_t port;
  } ports[] = {{"ati", 0x1CF}, {"tseng", 0x3CD}, {"oak", 0x3DF}};
  for (const auto& p : ports) {
    if (card != p.owner) {
      EXPECT_EQ(rig.in(p.port), 0xFF) << std::hex << p.port;
    }
  }
}

// The 640x480x256 mode numbers of the chips: each BIOS sets its own and,
// like a real BIOS with a mode it does not have, ignores the others'.
TEST_P(Identification, OtherChipsModeNumbersAreIgnored) {
  const std::string_view card = GetParam();
  const struct {
    const char* owner;
    uint8_t mode;
  } modes[] = {{"paradise", 0x5F}, {"ati", 0x62}, {"trident", 0x5D}, {"tseng", 0x2E}, {"oak", 0x53}};
  for (const auto& m : modes) {
    if (card == m.owner) continue;
    Rig rig(GetParam());
    rig.setMode(m.mode);
    EXPECT_TRUE(rig.machine.unsupportedCalls.empty()) << std::hex << int(m.mode);
    EXPECT_EQ(rig.card->currentMode(), 0x03) << std::hex << int(m.mode);
    EXPECT_TRUE(rig.card->inTextMode());
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, Identification, ::testing::ValuesIn(AllCards),
                         [](const ::testing::TestParamInfo<const char*>& p) { return testName(p.param); });

TEST(SvgaCards, TheMachineKnowsEveryCardByItsName) {
  const auto known = cardNames();
  for (const showpic::display::Adapter& adapter : showpic::display::adapters()) {
    if (adapter.family != showpic::display::Family::SuperVga) continue;
    const std::string name(adapter.name);
    EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
    auto card = makeCard(name);
    ASSERT_TRUE(card) << name;
    EXPECT_EQ(card->name(), name);
  }
  EXPECT_FALSE(makeCard("vesa-gran2k"));
}

}  // namespace
}  // namespace pcsim::video::svga::testing
