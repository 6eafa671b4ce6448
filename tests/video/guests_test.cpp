// Small DOS programs that program the adapters through their ports and
// BIOS as the hardware documentation describes, run in the simulated PC:
// the screen must show exactly the pattern each one draws, and each must
// leave the machine in text mode at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "pcsim/machine.h"
#include "pcsim/video/colour.h"
#include "pcsim/video/mda.h"

namespace pcsim::video {
namespace {

std::vector<uint8_t> guestBytes(const std::string& name) {
  std::ifstream in(std::string(VIDEO_GUEST_DIR) + "/" + name + ".COM", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr uint8_t EgaDefaultPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                           0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr Rgb White{0xFF, 0xFF, 0xFF};

// The byte (3y + n) mod 256 of the two-colour guests, bit x mod 8.
bool twoColourDot(int x, int y) { return ((3 * y + x / 8) & 0xFF) & (0x80 >> (x % 8)); }

Rgb mode6Pattern(int x, int y) { return twoColourDot(x, y) ? White : Rgb{}; }

struct GuestCase {
  const char* guest;
  const char* adapter;
  int width, height;
  std::function<Rgb(int, int)> expected;
  int textModeAfter;
};

class Guests : public ::testing::TestWithParam<GuestCase> {};

TEST_P(Guests, ScreenShowsThePatternThenTextComesBack) {
  const GuestCase& c = GetParam();
  const auto program = guestBytes(c.guest);
  ASSERT_FALSE(program.empty()) << c.guest;
  MachineConfig config;
  config.adapter = c.adapter;
  config.instructionBudget = 50'000'000;
  Machine m(config);
  m.load(program, {}, ProgramFormat::Com);
  RunResult r = m.run();
  ASSERT_EQ(r.outcome, Outcome::WaitingForKey) << r.message;
  const Image screen = m.screen();
  ASSERT_EQ(screen.width, c.width);
  ASSERT_EQ(screen.height, c.height);
  int wrong = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (screen.at(x, y) != c.expected(x, y) && ++wrong <= 5) ADD_FAILURE() << c.guest << " pixel " << x << "," << y;
  EXPECT_EQ(wrong, 0);

  m.pressKey({.ascii = 0x0D, .scan = 0x1C});
  r = m.run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.textMode);
  EXPECT_EQ(m.card().currentMode(), c.textModeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Video, Guests,
    ::testing::Values(GuestCase{"vga_planar12", "vga", 640, 480,
                                [](int x, int y) {
                                  const int colour = y < 240 ? x / 40 : (x / 8 + y / 16) % 16;
                                  return egaColour(EgaDefaultPalette[colour]);
                                },
                                3},
                      GuestCase{"vga_mode13", "vga", 320, 200,
                                [](int x, int y) {
                                  const int i = (x + 2 * y) & 0xFF;
                                  return fromDac(static_cast<uint8_t>(i >> 2), static_cast<uint8_t>((255 - i) >> 2),
                                                 static_cast<uint8_t>((3 * i) & 0x3F));
                                },
                                3},
                      GuestCase{"ega_mode10", "ega", 640, 350,
                                [](int x, int) { return egaColour(static_cast<uint8_t>((4 * (x / 40) + 3) & 0x3F)); },
                                3},
                      GuestCase{"vga_palette12", "vga", 640, 480,
                                [](int x, int) {
                                  const int dac = 15 - x / 40;
                                  return fromDac(static_cast<uint8_t>(4 * dac + 3), static_cast<uint8_t>(63 - 4 * dac),
                                                 static_cast<uint8_t>((21 * dac) & 0x3F));
                                },
                                3},
                      GuestCase{"mode6_interlace", "cga", 640, 200, mode6Pattern, 3},
                      GuestCase{"mode6_interlace", "ega", 640, 200, mode6Pattern, 3},
                      GuestCase{"mode6_interlace", "vga", 640, 200, mode6Pattern, 3},
                      GuestCase{"hercules_graphics", "hercules", 720, 348,
                                [](int x, int y) { return twoColourDot(x, y) ? MdaCard::Intense : Rgb{}; }, 7}),
    [](const ::testing::TestParamInfo<GuestCase>& param) {
      return std::string(param.param.guest) + "_on_" + param.param.adapter;
    });

}  // namespace
}  // namespace pcsim::video
