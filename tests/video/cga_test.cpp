#include <gtest/gtest.h>

#include "fake_machine.h"
#include "pcsim/video/cga.h"
#include "pcsim/video/colour.h"
#include "pcsim/video/font.h"

namespace pcsim::video {
namespace {

using testing::Rig;

constexpr uint16_t ColourText = 0xB800;
constexpr Rgb White{0xFF, 0xFF, 0xFF};

// Mode 6 rows alternate between the even bank at 0000h and the odd bank at
// 2000h, 80 bytes a row.
struct RowCase {
  int row;
  uint16_t offset;
};
class CgaInterlace : public ::testing::TestWithParam<RowCase> {};

TEST_P(CgaInterlace, RowLivesInItsBank) {
  Rig rig("cga");
  rig.setMode(0x06);
  rig.poke(ColourText, GetParam().offset, 0xC0);
  rig.poke(ColourText, static_cast<uint16_t>(GetParam().offset + 79), 0x01);
  const Image s = rig.card->render();
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 200);
  for (int y = 0; y < 200; ++y) {
    const bool mine = y == GetParam().row;
    EXPECT_EQ(s.at(0, y), mine ? White : Rgb{}) << y;
    EXPECT_EQ(s.at(1, y), mine ? White : Rgb{}) << y;
    EXPECT_EQ(s.at(2, y), Rgb{}) << y;
    EXPECT_EQ(s.at(639, y), mine ? White : Rgb{}) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Cga, CgaInterlace,
                         ::testing::Values(RowCase{0, 0x0000}, RowCase{1, 0x2000}, RowCase{2, 0x0050},
                                           RowCase{3, 0x2050}, RowCase{199, 0x3EF0}));

TEST(Cga, ColourSelectSetsTheForegroundOfMode6) {
  Rig rig("cga");
  rig.setMode(0x06);
  rig.poke(ColourText, 0, 0x80);
  rig.out(CgaCard::ColourSelectPort, 0x0E);
  EXPECT_EQ(rig.card->render().at(0, 0), cgaColour(0x0E));
  rig.out(CgaCard::ModeControlPort, 0x16);  // video off
  EXPECT_EQ(rig.card->render().at(0, 0), Rgb{});
}

TEST(Cga, NothingAnswersAtA000AndMemoryRepeatsAboveB800) {
  Rig rig("cga");
  rig.poke(0xA000, 0, 0x00);
  EXPECT_EQ(rig.peek(0xA000, 0), 0xFF);
  EXPECT_FALSE(rig.decodes(0xA000, 0));
  EXPECT_FALSE(rig.decodes(0xB000, 0));
  rig.poke(ColourText, 0x0123, 0x5A);
  EXPECT_EQ(rig.peek(0xBC00, 0x0123), 0x5A);
  EXPECT_FALSE(rig.card->ownsPort(0x3C4));
  EXPECT_FALSE(rig.card->ownsPort(0x3BA));
}

TEST(Cga, LaterBiosFunctionsAreIgnored) {
  Rig rig("cga");
  for (uint16_t ax : {uint16_t{0x1B00}, uint16_t{0x1A00}, uint16_t{0x1000}, uint16_t{0x1200}})
    EXPECT_EQ(rig.bios(ax, 0x0010).ax, ax);
  EXPECT_EQ(rig.bios(0x1200, 0x0010).bl(), 0x10);  // no EGA answered
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
  EXPECT_EQ(rig.bios(0x0F00).al(), 0x03);
  rig.setMode(0x04);
  EXPECT_EQ(rig.machine.unsupportedCalls.size(), 1u);
}

TEST(Cga, TextModeRendersEightByEightCells) {
  Rig rig("cga");
  rig.setMode(0x03);
  rig.poke(ColourText, 2 * (80 * 24 + 79), 'H');
  rig.poke(ColourText, 2 * (80 * 24 + 79) + 1, 0x4E);  // yellow on red
  const Image s = rig.card->render();
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 200);
  const Font& f = builtinFont(8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(s.at(632 + x, 192 + y), (f.row('H', y) & (0x80 >> x)) ? cgaColour(0x0E) : cgaColour(0x04));
}

TEST(Cga, CrtcProgrammingChangesTheScreen) {
  Rig rig("cga");
  rig.setMode(0x06);
  rig.outIndexed(0x3D4, 0x01, 0x14);  // 20 characters of 16 dots
  rig.outIndexed(0x3D4, 0x0C, 0x00);
  rig.outIndexed(0x3D4, 0x0D, 0x28);  // start 40 words = 80 bytes on
  rig.poke(ColourText, 80, 0x80);
  const Image s = rig.card->render();
  EXPECT_EQ(s.width, 320);
  EXPECT_EQ(s.at(0, 0), White);
  rig.out(0x3D4, 0x0D);
  EXPECT_EQ(rig.in(0x3D5), 0x00);  // start address is write-only on the 6845
  rig.out(0x3D4, 0x0E);
  EXPECT_EQ(rig.in(0x3D5), 0x00);
}

// Status port over a frame of mode 6: 262 lines of 912 dots at 14.318 MHz;
// 200 lines show picture, vertical sync from line 224 for 16 lines.
TEST(Cga, StatusBitsFollowTheBeam) {
  Rig rig("cga");
  rig.setMode(0x06);
  const double line = 912 / 14.318e6;
  struct {
    double lines;
    uint8_t bits;
  } samples[] = {{0.1, 0x00},   {50.9, 0x01},  {199.5, 0x00}, {200.5, 0x01},
                 {224.5, 0x09}, {239.5, 0x09}, {240.5, 0x01}, {262.1, 0x00}};
  for (const auto& s : samples) {
    rig.machine.now = s.lines * line;
    EXPECT_EQ(rig.in(CgaCard::StatusPort)&0x09, s.bits) << s.lines;
  }
}

}  // namespace
}  // namespace pcsim::video
