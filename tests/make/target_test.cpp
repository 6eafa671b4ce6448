#include "make/target.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "display/adapters.h"
#include "display/screen.h"
#include "make/error.h"

namespace showpic::make {
namespace {

// Each named target is the picture that fills one of the viewer's display
// modes, as the display model picks it on some adapter: its size and depth
// are the mode's, no two targets fill the same mode, and a target named
// after an adapter fills the mode that adapter shows it in.
TEST(NamedTargets, EachFillsTheModeTheDisplayShowsItIn) {
  std::set<display::ScreenMode> filled;
  for (const Target& t : namedTargets()) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(findTarget(t.name));
    EXPECT_EQ(findTarget(t.name)->width, t.width);
    format::PictureHeader picture{};
    picture.width = t.width, picture.height = t.height, picture.bitsPerPixel = t.bitsPerPixel;
    const std::string modeName =
        std::to_string(t.width) + "x" + std::to_string(t.height) + "x" + std::to_string(t.maxColours());
    std::optional<display::ScreenMode> mode;
    for (const display::Adapter& a : display::adapters()) {
      const auto shown = display::screenModeFor(a, picture);
      if (shown && display::screenModeInfo(*shown).name == modeName) mode = shown;
    }
    ASSERT_TRUE(mode) << "no adapter shows it in a " << modeName << " mode";
    EXPECT_TRUE(filled.insert(*mode).second) << "another target fills the same mode";
    if (const display::Adapter* adapter = display::findAdapter(t.name)) {
      EXPECT_EQ(display::screenModeFor(*adapter, picture), mode);
    }
    // The colours are the mode's: the EGA's 64 in its 640x350 mode, black
    // and white in the two-colour modes, the DAC's in the others.
    const ColourSpace colours = *mode == display::ScreenMode::Ega640x350x16 ? ColourSpace::Ega
                                : t.bitsPerPixel == 1                       ? ColourSpace::Monochrome
                                                                            : ColourSpace::Dac;
    EXPECT_EQ(t.colours, colours);
    // The mode fills a 4:3 screen: width x aspect over height is 4/3.
    EXPECT_NEAR(t.width * t.pixelAspect / t.height, 4.0 / 3.0, 1e-9);
  }
  EXPECT_EQ(filled.size(), 6u) << "one target for each of the viewer's six modes";
  EXPECT_EQ(namedTargets().front().name, "vga256");
  EXPECT_FALSE(findTarget("VGA256"));
  EXPECT_FALSE(findTarget(""));
}

TEST(CustomTarget, TakesTheShapeOfAMatchingMode) {
  struct Case {
    int width, height, bits;
    ColourSpace colours;
    double aspect;
  } cases[] = {
      // Up to 320x200 a 256-colour picture is shown in the 320x200 mode.
      {320, 200, 8, ColourSpace::Dac, 4.0 / 3.0 * 200 / 320},
      {160, 100, 8, ColourSpace::Dac, 4.0 / 3.0 * 200 / 320},
      {321, 200, 8, ColourSpace::Dac, 1.0},
      // 16 colours and fewer go to 640x480, unless the size is the EGA's.
      {320, 200, 4, ColourSpace::Dac, 1.0},
      {640, 350, 4, ColourSpace::Ega, 4.0 / 3.0 * 350 / 640},
      {640, 350, 2, ColourSpace::Ega, 4.0 / 3.0 * 350 / 640},
      {640, 350, 8, ColourSpace::Dac, 1.0},
      {640, 350, 1, ColourSpace::Monochrome, 4.0 / 3.0 * 350 / 640},
      {640, 200, 1, ColourSpace::Monochrome, 4.0 / 3.0 * 200 / 640},
      {640, 200, 4, ColourSpace::Dac, 1.0},
      {720, 348, 1, ColourSpace::Monochrome, 4.0 / 3.0 * 348 / 720},
      {640, 480, 2, ColourSpace::Dac, 1.0},
      {800, 600, 8, ColourSpace::Dac, 1.0},
      {17, 3, 3, ColourSpace::Dac, 1.0},
      {32767, 1, 4, ColourSpace::Dac, 1.0},  // 4 plane lines of 4,096 bytes
      {32760, 1, 8, ColourSpace::Dac, 1.0},  // the longest byte-per-pixel row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits));
    const Target t = customTarget(c.width, c.height, c.bits);
    EXPECT_EQ(t.colours, c.colours);
    EXPECT_DOUBLE_EQ(t.pixelAspect, c.aspect);
    EXPECT_EQ(t.maxColours(), 1 << c.bits);
  }
}

TEST(CustomTarget, RefusesWhatTheFormatCannotHold) {
  struct Case {
    int width, height, bits;
    const char* message;
  } cases[] = {
      {0, 10, 8, "width is 0"},        {10, 0, 8, "height is 0"},        {-5, 10, 8, "width is -5"},
      {32768, 1, 1, "width is 32768"}, {1, 32768, 1, "height is 32768"}, {10, 10, 0, "1, 2, 3, 4 or 8"},
      {10, 10, 5, "1, 2, 3, 4 or 8"},  {10, 10, 16, "1, 2, 3, 4 or 8"},  {32761, 1, 8, "32760"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits));
    try {
      customTarget(c.width, c.height, c.bits);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(ParseSize, ReadsWidthByHeight) {
  EXPECT_EQ(parseSize("640x480"), std::make_pair(640, 480));
  EXPECT_EQ(parseSize("1X2"), std::make_pair(1, 2));
  try {
    parseSize("99999999999x5");
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
  for (const char* bad : {"", "640", "x480", "640x", "640x480x3", "a×b", "640 x 480", "+1x2", "0x10x"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parseSize(bad), Error);
  }
}

}  // namespace
}  // namespace showpic::make
