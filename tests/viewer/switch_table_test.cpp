// The command-line switches, applied to the viewer's state exactly as the
// viewer does it (the same code, compiled for the host).
#include <gtest/gtest.h>

#include <string>

#include "viewer/switch_table.h"

namespace {

using viewer::AdapterCode;
using viewer::SwitchOutcome;

struct Expected {
  SwitchOutcome outcome = SwitchOutcome::Continue;
  AdapterCode adapter = viewer::AdapterNone;
  bool bankedMode = false;
  bool stayInGraphics = false;
  bool fadeEnabled = false;
  bool keyEndsHold = false;
  int holdSeconds = -1;
};

struct Case {
  const char* tail;
  int bitsPerPixel;
  Expected expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.tail << "\" at " << c.bitsPerPixel << " bpp"; }

class Switches : public testing::TestWithParam<Case> {};

TEST_P(Switches, SetTheState) {
  const Case& c = GetParam();
  // DOS ends the tail with a carriage return; the parser relies on it.
  const std::string text = std::string(c.tail) + '\r';
  viewer::ViewerState state;
  const SwitchOutcome outcome = viewer::applySwitches(text.data(), static_cast<int16_t>(text.size() - 1),
                                                      static_cast<int16_t>(c.bitsPerPixel), state);
  const Expected& e = c.expected;
  EXPECT_EQ(outcome, e.outcome);
  EXPECT_EQ(state.adapter, e.adapter);
  EXPECT_EQ(state.bankedMode, e.bankedMode);
  EXPECT_EQ(state.stayInGraphics, e.stayInGraphics);
  EXPECT_EQ(state.fadeEnabled, e.fadeEnabled);
  EXPECT_EQ(state.keyEndsHold != 0, e.keyEndsHold);
  EXPECT_EQ(state.holdSeconds, e.holdSeconds);
}

constexpr auto Go = SwitchOutcome::Continue;
constexpr auto Version = SwitchOutcome::ShowVersion;
constexpr auto Help = SwitchOutcome::ShowHelp;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Adapters, Switches, testing::Values(
    Case{"", 8, {}},
    Case{"hello world", 8, {}},
    Case{"/CGA", 1, {Go, viewer::AdapterCga}},
    Case{"/EGA", 4, {Go, viewer::AdapterEga}},
    Case{"/VGA", 4, {Go, viewer::AdapterVga}},
    Case{"/HER", 1, {Go, viewer::AdapterHercules}},
    Case{"/vga", 4, {Go, viewer::AdapterVga}},
    Case{"/Vga", 4, {Go, viewer::AdapterVga}},
    Case{"  /her  ", 1, {Go, viewer::AdapterHercules}},
    Case{"/VGAX", 8, {Go, viewer::AdapterVga}},
    Case{"//VGA", 8, {}},
    Case{"/XYZ /VGA", 8, {Go, viewer::AdapterVga}},
    Case{"/XYZ     /VGA", 8, {Go, viewer::AdapterVga}},
    Case{"/EGA /CGA", 1, {Go, viewer::AdapterCga}}));

INSTANTIATE_TEST_SUITE_P(SuperVga, Switches, testing::Values(
    Case{"/PAR", 8, {Go, viewer::AdapterParadise, true}},
    Case{"/ATI", 8, {Go, viewer::AdapterAti, true}},
    Case{"/TRI", 8, {Go, viewer::AdapterTrident, true}},
    Case{"/TNG", 8, {Go, viewer::AdapterTseng, true}},
    Case{"/OAK", 8, {Go, viewer::AdapterOak, true}},
    Case{"/VSA", 8, {Go, viewer::AdapterVesa, true}},
    Case{"/vsa", 8, {Go, viewer::AdapterVesa, true}},
    Case{"/PAR", 4, {Go, viewer::AdapterVga, false}},
    Case{"/OAK", 1, {Go, viewer::AdapterVga, false}},
    Case{"/PAR /VGA", 8, {Go, viewer::AdapterVga, false}},
    Case{"/VGA /PAR", 8, {Go, viewer::AdapterParadise, true}},
    Case{"/ATI /EGA", 8, {Go, viewer::AdapterEga, false}}));

INSTANTIATE_TEST_SUITE_P(Flags, Switches, testing::Values(
    Case{"/DIS", 4, {.stayInGraphics = true}},
    Case{"/DIS /DIS", 4, {.stayInGraphics = true}},
    Case{"/FAD", 4, {.fadeEnabled = true}},
    Case{"/KEY", 4, {.keyEndsHold = true}},
    Case{"/fad/key/dis", 4, {.stayInGraphics = true, .fadeEnabled = true, .keyEndsHold = true}}));

INSTANTIATE_TEST_SUITE_P(Wait, Switches, testing::Values(
    Case{"/W5", 4, {.holdSeconds = 5}},
    Case{"/W05", 4, {.holdSeconds = 5}},
    Case{"/W0", 4, {.holdSeconds = 0}},
    Case{"/W00", 4, {.holdSeconds = 0}},
    Case{"/W99", 4, {.holdSeconds = 99}},
    Case{"/W123", 4, {.holdSeconds = 12}},
    Case{"/w7", 4, {.holdSeconds = 7}},
    Case{"/W", 4, {}},
    Case{"/Wx", 4, {}},
    Case{"/W5 /Wx", 4, {.holdSeconds = 5}},
    Case{"/W5 /W20", 4, {.holdSeconds = 20}},
    Case{"/W5/KEY", 4, {.holdSeconds = 5}},
    Case{"/W5 /KEY", 4, {.keyEndsHold = true, .holdSeconds = 5}}));

INSTANTIATE_TEST_SUITE_P(Printing, Switches, testing::Values(
    Case{"/VER", 4, {Version}},
    Case{"/ver", 4, {Version}},
    Case{"/VER /DIS", 4, {Version}},
    Case{"/DIS /VER", 4, {Version, viewer::AdapterNone, false, true}},
    Case{"/VGA /VER /CGA", 4, {Version, viewer::AdapterVga}},
    Case{"?", 4, {Help}},
    Case{"abc ?", 4, {Help}},
    Case{"/FAD ? /DIS", 4, {Help, viewer::AdapterNone, false, false, true}},
    Case{"/?", 4, {}},
    Case{"/VGA?", 4, {Help, viewer::AdapterVga}},
    Case{"/VG?", 4, {}},
    Case{"/VGA ?", 4, {Help, viewer::AdapterVga}}));
// clang-format on

// A switch at the very end compares against the carriage return and stops
// there: a longer buffer behind it must not change the outcome.
TEST(SwitchScan, NeverReadsPastTheCarriageReturn) {
  const char text[] = "/VG\rA/VER";
  viewer::ViewerState state;
  EXPECT_EQ(viewer::applySwitches(text, 3, 8, state), SwitchOutcome::Continue);
  EXPECT_EQ(state.adapter, viewer::AdapterNone);
}

// Parsing starts from the adapter a previous run may have left: it always
// begins with no adapter.
TEST(SwitchScan, StartsWithNoAdapter) {
  viewer::ViewerState state;
  state.adapter = viewer::AdapterEga;
  const char text[] = "/DIS\r";
  viewer::applySwitches(text, 4, 8, state);
  EXPECT_EQ(state.adapter, viewer::AdapterNone);
}

}  // namespace
