// Programs may put any value into any register. Whatever they write, the
// models must keep to their memory and render a consistent screen.
#include <gtest/gtest.h>

#include <random>

#include "fake_machine.h"
#include "tests/case_names.h"

namespace pcsim::video {
namespace {

TEST(Robustness, AnyRegisterValuesRenderAConsistentScreen) {
  struct Range {
    uint16_t first, last;
  };
  const Range ports[] = {{0x3B0, 0x3BF}, {0x3C0, 0x3CF}, {0x3D0, 0x3DF}};
  for (const std::string& name : cardNames()) {
    testing::Rig rig(name);
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round) {
      for (int i = 0; i < 40; ++i) {
        const Range& r = ports[random() % std::size(ports)];
        const auto port = static_cast<uint16_t>(r.first + random() % (r.last - r.first + 1));
        rig.out(port, static_cast<uint8_t>(random()));
        rig.in(port);
      }
      rig.machine.now = round * 0.0013;
      const uint32_t linear = 0xA0000 + random() % 0x20000;
      rig.card->writeVideo(linear, static_cast<uint8_t>(random()));
      uint8_t value;
      rig.card->readVideo(linear, value);
      const Image screen = rig.card->render();
      ASSERT_GE(screen.width, 0) << name;
      ASSERT_GE(screen.height, 0) << name;
      ASSERT_EQ(screen.pixels.size(), static_cast<size_t>(screen.width) * screen.height) << name;
    }
  }
}

}  // namespace
}  // namespace pcsim::video

namespace pcsim::video {
namespace {

// BIOS routines whose work grows with what a program asks for count that
// work as instructions: called in a loop, they cost the run's budget what
// the same loop costs on a PC, not a few instructions a call.
struct WorkCase {
  const char* name;
  const char* card;
  uint16_t ax, bx, cx, dx;
  uint64_t atLeast;
  friend void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }
};

class BiosWork : public ::testing::TestWithParam<WorkCase> {};

TEST_P(BiosWork, IsCountedAsInstructions) {
  const WorkCase& c = GetParam();
  testing::Rig rig(c.card);
  rig.machine.spent = 0;
  rig.bios(c.ax, c.bx, c.cx, c.dx, 0xA000, 0);
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
  EXPECT_GE(rig.machine.spent, c.atLeast);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BiosWork,
    ::testing::Values(WorkCase{"Mode13hOnVga", "vga", 0x0013, 0, 0, 0, 32768},
                      WorkCase{"TextModeOnVgaLoadsItsFont", "vga", 0x0003, 0, 0, 0, 32768 + 256 * 16},
                      WorkCase{"Mode12hOnTseng", "tseng", 0x0012, 0, 0, 0, 131072},
                      WorkCase{"Mode6OnCga", "cga", 0x0006, 0, 0, 0, 8192},
                      WorkCase{"TextModeOnMda", "mda", 0x0007, 0, 0, 0, 2048},
                      WorkCase{"DacBlockOf65535", "vga", 0x1012, 0, 0xFFFF, 0, 3 * 65535u},
                      WorkCase{"DacBlockRead", "vga", 0x1017, 0, 256, 0, 3 * 256},
                      WorkCase{"ScrollOfTheWholeScreen", "vga", 0x0600, 0x0700, 0, 0x184F, 80 * 25},
                      WorkCase{"CharacterWrittenFiveHundredTimes", "vga", 0x0941, 0x0007, 500, 0, 500},
                      WorkCase{"StateInformation", "vga", 0x1B00, 0, 0, 0, 64},
                      WorkCase{"VesaControllerInformation", "vesa", 0x4F00, 0, 0, 0, 256}),
    test_cases::ByName());

}  // namespace
}  // namespace pcsim::video
