#include <gtest/gtest.h>

#include <set>

#include "fake_machine.h"
#include "pcsim/video/font.h"
#include "pcsim/video/hercules.h"

namespace pcsim::video {
namespace {

using testing::Rig;

constexpr uint16_t PageZero = 0xB000, PageOne = 0xB800;
constexpr std::array<uint8_t, 12> GraphicsCrtc = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                                  0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

// Puts a Hercules card into 720x348 graphics as its documentation says:
// configuration, mode control with the display off, the 6845 registers,
// clearing the page, then display on.
void enterGraphics(Rig& rig, uint8_t config = 0x01, uint8_t page = 0x00) {
  rig.out(HerculesCard::ConfigPort, config);
  rig.out(0x3B8, static_cast<uint8_t>(0x02 | page));
  for (uint8_t i = 0; i < GraphicsCrtc.size(); ++i) rig.outIndexed(0x3B4, i, GraphicsCrtc[i]);
  for (uint16_t offset = 0; offset < 0x8000; ++offset) rig.poke(PageZero, offset, 0);
  rig.out(0x3B8, static_cast<uint8_t>(0x0A | page));
}

struct InterleaveCase {
  int row;
  uint16_t offset;
};
class HerculesInterleave : public ::testing::TestWithParam<InterleaveCase> {};

TEST_P(HerculesInterleave, ScanLineLivesInItsBank) {
  Rig rig("hercules");
  enterGraphics(rig);
  rig.poke(PageZero, GetParam().offset, 0x80);
  rig.poke(PageZero, static_cast<uint16_t>(GetParam().offset + 89), 0x01);
  const Image s = rig.card->render();
  ASSERT_EQ(s.width, 720);
  ASSERT_EQ(s.height, 348);
  EXPECT_EQ(rig.card->currentMode(), -1);
  EXPECT_FALSE(rig.card->inTextMode());
  for (int y = 0; y < 348; ++y) {
    const bool mine = y == GetParam().row;
    EXPECT_EQ(s.at(0, y), mine ? MdaCard::Intense : Rgb{}) << y;
    EXPECT_EQ(s.at(719, y), mine ? MdaCard::Intense : Rgb{}) << y;
    EXPECT_EQ(s.at(1, y), Rgb{}) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Hercules, HerculesInterleave,
                         ::testing::Values(InterleaveCase{0, 0x0000}, InterleaveCase{1, 0x2000},
                                           InterleaveCase{2, 0x4000}, InterleaveCase{3, 0x6000},
                                           InterleaveCase{4, 0x005A}, InterleaveCase{347, 0x7E3C}));

TEST(Hercules, ConfigurationGatesGraphicsAndThePageBit) {
  struct Case {
    uint8_t config, modeControl;
    bool graphics, pageOneMapped, showsPageOne;
  } cases[] = {
      {0x00, 0x8A, false, false, false}, {0x01, 0x8A, true, false, false}, {0x03, 0x8A, true, true, true},
      {0x03, 0x0A, true, true, false},   {0x02, 0x8A, false, true, true},
  };
  for (const auto& c : cases) {
    Rig rig("hercules");
    rig.out(HerculesCard::ConfigPort, c.config);
    for (uint8_t i = 0; i < GraphicsCrtc.size(); ++i) rig.outIndexed(0x3B4, i, GraphicsCrtc[i]);
    rig.out(0x3B8, c.modeControl);
    EXPECT_EQ(rig.card->inTextMode(), !c.graphics) << int(c.config);
    EXPECT_EQ(rig.decodes(PageOne, 0), c.pageOneMapped) << int(c.config);
    if (!c.graphics) continue;
    rig.poke(PageZero, 0, 0xFF);
    rig.poke(PageOne, 0, 0x0F);
    const Image s = rig.card->render();
    EXPECT_EQ(s.at(0, 0), c.showsPageOne ? Rgb{} : MdaCard::Intense) << int(c.config);
    EXPECT_EQ(s.at(7, 0), MdaCard::Intense) << int(c.config);
  }
}

TEST(Hercules, DisplayEnableBitBlanksTheScreen) {
  Rig rig("hercules");
  enterGraphics(rig);
  rig.poke(PageZero, 0, 0xFF);
  rig.out(0x3B8, 0x02);
  EXPECT_EQ(rig.card->render().at(0, 0), Rgb{});
}

// Bit 7 of the status port is low during vertical sync only: over one
// frame it reads both ways, at a frame rate near 50 Hz.
TEST(Hercules, VerticalSyncBitPulsesOverVirtualTime) {
  Rig rig("hercules");
  enterGraphics(rig);
  const RasterTiming t = static_cast<const HerculesCard&>(*rig.card).timing();
  EXPECT_NEAR(t.frameRateHz(), 50.0, 1.0);
  const double line = t.dotsPerLine / t.dotClockHz;
  struct {
    double lines;
    uint8_t bit7;
  } samples[] = {{0.5, 0x80}, {347.5, 0x80}, {348.5, 0x00}, {363.5, 0x00}, {364.5, 0x80}, {370 + 350.5, 0x00}};
  for (const auto& s : samples) {
    rig.machine.now = s.lines * line;
    EXPECT_EQ(rig.in(0x3BA) & 0x80, s.bit7) << s.lines;
  }
}

TEST(Mda, StatusBitSevenNeverChanges) {
  for (const char* name : {"mda", "none"}) {
    Rig rig(name);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      rig.machine.now = i * 37e-6;  // more than a frame in uneven steps
      seen.insert(rig.in(0x3BA) & 0x80);
    }
    EXPECT_EQ(seen, std::set<int>{0x80}) << name;
  }
}

TEST(Mono, NoMemoryAtA000OnAnyMonochromeMachine) {
  for (const char* name : {"hercules", "mda", "none"}) {
    Rig rig(name);
    rig.poke(0xA000, 0, 0x00);
    EXPECT_EQ(rig.peek(0xA000, 0), 0xFF) << name;
    EXPECT_FALSE(rig.decodes(0xA000, 0)) << name;
    EXPECT_FALSE(rig.decodes(PageOne, 0)) << name;
    EXPECT_EQ(rig.decodes(PageZero, 0), std::string_view(name) != "none") << name;
    EXPECT_EQ(rig.bios(0x1B00).al(), 0x00) << name;
    EXPECT_TRUE(rig.machine.unsupportedCalls.empty()) << name;
  }
}

TEST(Mono, BiosKnowsOnlyModeSeven) {
  for (const char* name : {"hercules", "mda", "none"}) {
    Rig rig(name);
    EXPECT_EQ(rig.bios(0x0F00).al(), 0x07) << name;
    EXPECT_EQ(rig.machine.memory[0x410] & 0x30, 0x30) << name;
    rig.setMode(0x03);
    EXPECT_EQ(rig.bios(0x0F00).al(), 0x07) << name;
    EXPECT_EQ(rig.bios(0x0F00).ah(), 80) << name;
    EXPECT_EQ(rig.machine.memory[0x463], 0xB4) << name;
  }
}

TEST(Mono, NoCardAnswersNothingAndShowsBlack) {
  Rig rig("none");
  for (int port : {0x3B4, 0x3B5, 0x3B8, 0x3BA, 0x3BF, 0x3C4, 0x3CC, 0x3D4, 0x3DA})
    EXPECT_FALSE(rig.card->ownsPort(static_cast<uint16_t>(port))) << port;
  const Image s = rig.card->render();
  EXPECT_EQ(s.width, 720);
  EXPECT_EQ(s.height, 350);
  for (const Rgb& p : s.pixels) ASSERT_EQ(p, Rgb{});
}

// Mode 7 text: 80x25 cells of 9x14 dots; the attribute picks normal,
// intense, reverse, underlined or invisible.
TEST(Mono, TextAttributesOfTheMonochromeDisplay) {
  struct Case {
    uint8_t attribute;
    Rgb foreground, background;
    bool underline;
  } cases[] = {
      {0x07, MdaCard::Normal, {}, false},
      {0x0F, MdaCard::Intense, {}, false},
      {0x70, {}, MdaCard::Normal, false},
      {0x01, MdaCard::Normal, {}, true},
      {0x00, {}, {}, false},
      {0x87, MdaCard::Normal, {}, false},
  };
  for (const char* name : {"mda", "hercules"}) {
    for (const auto& c : cases) {
      Rig rig(name);
      rig.poke(PageZero, 2 * 81, 0xDB);  // full block at row 1, column 1
      rig.poke(PageZero, 2 * 81 + 1, c.attribute);
      rig.poke(PageZero, 2 * 82, 'x');
      rig.poke(PageZero, 2 * 82 + 1, c.attribute);
      const Image s = rig.card->render();
      ASSERT_EQ(s.width, 720);
      ASSERT_EQ(s.height, 350);
      EXPECT_EQ(s.at(9, 14), c.foreground) << name << " " << int(c.attribute);
      EXPECT_EQ(s.at(9 + 8, 14), c.foreground) << "a block character fills the ninth column";
      EXPECT_EQ(s.at(18 + 8, 14), c.background) << "other characters leave it background";
      const Font& f = builtinFont(14);
      for (int y = 0; y < 14; ++y) {
        const bool dot = (f.row('x', y) & 0x40) || (c.underline && y == 12);
        EXPECT_EQ(s.at(18 + 1, 14 + y), dot ? c.foreground : c.background) << name << " " << y;
      }
    }
  }
}

TEST(Mono, LineCharactersReachTheNinthColumn) {
  Rig rig("mda");
  rig.poke(PageZero, 0, 0xC4);
  rig.poke(PageZero, 1, 0x07);
  const Image s = rig.card->render();
  const int y = builtinFont(14).height / 2;
  for (int x = 0; x < 9; ++x) EXPECT_EQ(s.at(x, y), MdaCard::Normal) << x;
}

}  // namespace
}  // namespace pcsim::video
