// Small DOS programs that drive each chip as its documentation describes
// (tests/video-svga/guests): BIOS mode set, a DAC load, and a fill of the
// whole 640x480 screen bank by bank through the window at A000h. In the
// simulated PC the screen must show exactly the pattern in memory order,
// the event log must hold the banks in the order selected, and text mode
// must come back at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pcsim/machine.h"
#include "pcsim/video/colour.h"
#include "tests/video-svga/chips.h"

namespace pcsim::video::svga {
namespace {

std::vector<uint8_t> guestBytes(const std::string& name) {
  std::ifstream in(std::string(SVGA_GUEST_DIR) + "/" + name + ".COM", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pattern and DAC of guests/svga.inc.
uint8_t patternAt(uint32_t linear) {
  const uint32_t bank = linear >> 16, offset = linear & 0xFFFF;
  return static_cast<uint8_t>((offset & 0xFF) ^ (offset >> 8) ^ (bank * 0x35));
}
Rgb dacColour(uint8_t i) {
  return fromDac(static_cast<uint8_t>(i >> 2), static_cast<uint8_t>((5 * i) & 0x3F),
                 static_cast<uint8_t>(0x3F - (i >> 2)));
}

struct GuestCase {
  const char* guest;
  const char* adapter;
  int pitch;  // bytes from one screen row to the next
  int banks;  // 64 KB banks the fill selects, 0 first
};

class SvgaGuests : public ::testing::TestWithParam<GuestCase> {};

TEST_P(SvgaGuests, FillShowsThePatternBankByBank) {
  const GuestCase& c = GetParam();
  const auto program = guestBytes(c.guest);
  ASSERT_FALSE(program.empty()) << c.guest;
  MachineConfig config;
  config.adapter = c.adapter;
  config.instructionBudget = 50'000'000;
  Machine m(config);
  m.load(program, {}, ProgramFormat::Com);
  RunResult r = m.run();
  ASSERT_EQ(r.outcome, Outcome::WaitingForKey) << r.message << "\n" << r.console;

  const Image screen = m.screen();
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const auto linear = static_cast<uint32_t>(y * c.pitch + x);
      if (screen.at(x, y) != dacColour(patternAt(linear)) && ++wrong <= 5)
        ADD_FAILURE() << c.adapter << " pixel " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);

  std::vector<std::string> banks, expected;
  for (const Event& e : m.events().of("bank")) banks.push_back(e.text);
  for (int b = 0; b < c.banks; ++b) expected.push_back("bank <- " + std::to_string(b));
  EXPECT_EQ(banks, expected);

  m.pressKey({.ascii = 0x0D, .scan = 0x1C});
  r = m.run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.textMode);
  EXPECT_EQ(m.card().currentMode(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, SvgaGuests,
    ::testing::Values(GuestCase{"paradise_fill", "paradise", 640, 5}, GuestCase{"ati_fill", "ati", 640, 5},
                      GuestCase{"trident_fill", "trident", 640, 5}, GuestCase{"tseng_fill", "tseng", 640, 5},
                      GuestCase{"oak_fill", "oak", 640, 5}, GuestCase{"vesa_fill", "vesa", 640, 5},
                      GuestCase{"vesa_fill", "vesa-gran4k", 640, 5}, GuestCase{"vesa_fill", "vesa-nowinfunc", 640, 5},
                      GuestCase{"vesa_fill", "vesa-pitch1024", 1024, 8}),
    [](const ::testing::TestParamInfo<GuestCase>& p) { return testing::testName(p.param.adapter); });

// The VESA program on a BIOS without mode 101h, and on a plain VGA whose
// BIOS has no VESA extension at all: it gives up with exit code 1 and the
// display stays in text mode.
TEST(SvgaGuestsRefused, VesaProgramWithoutMode101) {
  for (const char* adapter : {"vesa-no101", "vga"}) {
    MachineConfig config;
    config.adapter = adapter;
    config.instructionBudget = 5'000'000;
    Machine m(config);
    m.load(guestBytes("vesa_fill"), {}, ProgramFormat::Com);
    const RunResult r = m.run();
    ASSERT_EQ(r.outcome, Outcome::Exited) << adapter << ": " << r.message;
    EXPECT_EQ(r.exitCode, 1) << adapter;
    EXPECT_TRUE(r.textMode) << adapter;
    EXPECT_EQ(m.events().count("bank"), 0u) << adapter;
  }
}

// The identification program on every card: each is found as what it is,
// the plain VGA and the VESA BIOS without mode 101h as none of the chips.
TEST(SvgaProbe, EachCardIsIdentifiedAsItself) {
  const struct {
    const char* adapter;
    int exitCode;
  } cases[] = {{"vga", 0x09},
               {"paradise", 0x5F},
               {"ati", 0x62},
               {"trident", 0x5D},
               {"tseng", 0x2E},
               {"oak", 0x53},
               {"vesa", 0x01},
               {"vesa-gran4k", 0x01},
               {"vesa-nowinfunc", 0x01},
               {"vesa-pitch1024", 0x01},
               {"vesa-no101", 0x09}};
  const auto program = guestBytes("probe");
  ASSERT_FALSE(program.empty());
  for (const auto& c : cases) {
    MachineConfig config;
    config.adapter = c.adapter;
    config.instructionBudget = 1'000'000;
    Machine m(config);
    m.load(program, {}, ProgramFormat::Com);
    const RunResult r = m.run();
    ASSERT_EQ(r.outcome, Outcome::Exited) << c.adapter << ": " << r.message;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.adapter;
    EXPECT_TRUE(r.textMode) << c.adapter;
  }
}

}  // namespace
}  // namespace pcsim::video::svga
