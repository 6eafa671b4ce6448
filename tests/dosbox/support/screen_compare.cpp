#include "screen_compare.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace showpic::dosbox {
namespace {

constexpr int MismatchesListed = 8;

bool close(uint8_t a, uint8_t b, int tolerance) { return std::abs(int{a} - int{b}) <= tolerance; }

bool close(Rgb a, Rgb b, int tolerance) {
  return close(a.r, b.r, tolerance) && close(a.g, b.g, tolerance) && close(a.b, b.b, tolerance);
}

std::string keepForInspection(const RgbImage& actual, const RgbImage& expected) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = test ? std::string(test->test_suite_name()) + "." + test->name() : "screen";
  for (char& c : stem)
    if (c == '/') c = '_';
  const std::filesystem::path actualFile = std::filesystem::absolute(stem + ".actual.png");
  const std::filesystem::path expectedFile = std::filesystem::absolute(stem + ".expected.png");
  saveScreen(actual, actualFile);
  saveScreen(expected, expectedFile);
  return "screens kept: " + actualFile.string() + " and " + expectedFile.string();
}

}  // namespace

std::string describe(Rgb c) {
  std::string text = "(";
  text += std::to_string(c.r);
  text += ',';
  text += std::to_string(c.g);
  text += ',';
  text += std::to_string(c.b);
  text += ')';
  return text;
}

::testing::AssertionResult screensMatch(const RgbImage& actual, const RgbImage& expected, int tolerance) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << "screen is " << actual.width << "x" << actual.height << ", expected "
                                         << expected.width << "x" << expected.height << "\n"
                                         << keepForInspection(actual, expected);
  }
  std::ostringstream listed;
  long mismatches = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (close(actual.at(x, y), expected.at(x, y), tolerance)) continue;
      if (mismatches < MismatchesListed) {
        listed << "\n  at (" << x << "," << y << "): got " << describe(actual.at(x, y)) << ", expected "
               << describe(expected.at(x, y));
      }
      ++mismatches;
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatches << " of " << actual.width * actual.height
                                       << " pixels differ by more than " << tolerance
                                       << " in a component; the first:" << listed.str() << "\n"
                                       << keepForInspection(actual, expected);
}

}  // namespace showpic::dosbox
