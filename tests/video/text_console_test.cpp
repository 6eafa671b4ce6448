#include <gtest/gtest.h>

#include "fake_machine.h"

namespace pcsim::video {
namespace {

using testing::Rig;

struct CardText {
  const char* card;
  uint16_t segment;
};
class TextConsole : public ::testing::TestWithParam<CardText> {
 protected:
  Rig rig{GetParam().card};
  uint8_t cell(int row, int column, int byte = 0) {
    return rig.peek(GetParam().segment, static_cast<uint16_t>((row * 80 + column) * 2 + byte));
  }
  void type(std::string_view text) {
    for (char c : text) rig.bios(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c)));
  }
  std::pair<int, int> cursor() {
    const BiosRegs r = rig.bios(0x0300);
    return {r.dh(), r.dl()};
  }
};

TEST_P(TextConsole, TeletypeWritesAtTheCursorAndFollowsControlCharacters) {
  type("Hi\r\nA\a");
  EXPECT_EQ(cell(0, 0), 'H');
  EXPECT_EQ(cell(0, 1), 'i');
  EXPECT_EQ(cell(1, 0), 'A');
  EXPECT_EQ(cell(1, 0, 1), 0x07);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  type("\bB");
  EXPECT_EQ(cell(1, 0), 'B');
  rig.bios(0x0200, 0x0000, 0, 0x004F);  // row 0, column 79
  type("xy");
  EXPECT_EQ(cell(0, 79), 'x');
  EXPECT_EQ(cell(1, 0), 'y');
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
}

TEST_P(TextConsole, LineFeedOnTheLastRowScrollsUp) {
  type("top\r\nsecond");
  rig.bios(0x0200, 0x0000, 0, 0x1800);  // row 24
  type("last\n");
  EXPECT_EQ(cell(0, 0), 's');
  EXPECT_EQ(cell(23, 0), 'l');
  EXPECT_EQ(cell(24, 0), ' ');
  EXPECT_EQ(cursor(), std::make_pair(24, 4));
}

TEST_P(TextConsole, CharacterServicesWriteReadAndClear) {
  rig.bios(0x0200, 0x0000, 0, 0x0203);  // row 2, column 3
  rig.bios(0x0941, 0x0070, 3);          // "AAA" in reverse video
  EXPECT_EQ(cell(2, 3), 'A');
  EXPECT_EQ(cell(2, 5, 1), 0x70);
  EXPECT_EQ(cell(2, 6), ' ');
  rig.bios(0x0A42, 0x0000, 1);  // "B", attribute kept
  EXPECT_EQ(cell(2, 3), 'B');
  EXPECT_EQ(cell(2, 3, 1), 0x70);
  EXPECT_EQ(rig.bios(0x0800).ax, 0x7042);
  rig.bios(0x0600, 0x1F00, 0x0000, 0x184F);  // clear the screen, white on blue
  EXPECT_EQ(cell(2, 3), ' ');
  EXPECT_EQ(cell(24, 79, 1), 0x1F);
}

INSTANTIATE_TEST_SUITE_P(Cards, TextConsole,
                         ::testing::Values(CardText{"vga", 0xB800}, CardText{"ega", 0xB800}, CardText{"cga", 0xB800},
                                           CardText{"mda", 0xB000}, CardText{"hercules", 0xB000}),
                         [](const ::testing::TestParamInfo<CardText>& param) { return std::string(param.param.card); });

TEST(TextConsoleGraphics, TeletypeInAGraphicsModeOnlyMovesTheCursor) {
  Rig rig("vga");
  rig.setMode(0x13);
  rig.bios(0x0E41);
  rig.bios(0x0941, 0x000F, 5);
  for (uint16_t offset = 0; offset < 16; ++offset) EXPECT_EQ(rig.peek(0xA000, offset), 0);
  EXPECT_EQ(rig.bios(0x0300).dl(), 1);
}

}  // namespace
}  // namespace pcsim::video
