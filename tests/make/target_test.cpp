#include "make/target.h"

#include <gtest/gtest.h>

#include "make/error.h"

namespace showpic::make {
namespace {

struct NamedCase {
  const char* name;
  int width, height, bits;
  ColourSpace colours;
  bool squarePixels;
};

TEST(NamedTargets, MatchTheDisplayModes) {
  const NamedCase cases[] = {
      {"vga256", 320, 200, 8, ColourSpace::Dac, false},     {"svga256", 640, 480, 8, ColourSpace::Dac, true},
      {"vga16", 640, 480, 4, ColourSpace::Dac, true},       {"ega16", 640, 350, 4, ColourSpace::Ega, false},
      {"cga", 640, 200, 1, ColourSpace::Monochrome, false}, {"hercules", 720, 348, 1, ColourSpace::Monochrome, false},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = findTarget(c.name);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, c.width);
    EXPECT_EQ(t->height, c.height);
    EXPECT_EQ(t->bitsPerPixel, c.bits);
    EXPECT_EQ(t->colours, c.colours);
    // The mode fills a 4:3 screen: width x aspect over height is 4/3.
    EXPECT_NEAR(t->width * t->pixelAspect / t->height, 4.0 / 3.0, 1e-9);
    EXPECT_EQ(t->pixelAspect == 1.0, c.squarePixels);
  }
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
