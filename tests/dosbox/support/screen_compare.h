// Comparing a screen with the picture it should show.
//
// DOSBox widens the DAC's 6-bit components to 8 bits differently on its
// machine types (33 becomes 132 on vgaonly, 130 on the Super VGA types), so
// colours are compared per component within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "screen_file.h"

namespace showpic::dosbox {

inline constexpr int DefaultComponentTolerance = 6;

// Success when both have the same size and every component of every pixel
// differs by at most `tolerance`. Otherwise the message gives the sizes, or
// the number of differing pixels and the first few of them in reading
// order with both colours; and both images are written as PNGs into the
// working directory, named after the current test, for a look.
::testing::AssertionResult screensMatch(const RgbImage& actual, const RgbImage& expected,
                                        int tolerance = DefaultComponentTolerance);

// "(r,g,b)"
std::string describe(Rgb c);

}  // namespace showpic::dosbox
