// Screen comparison and PNG files, without DOSBox.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "screen_compare.h"
#include "screen_file.h"

namespace showpic::dosbox {
namespace {

RgbImage gradient(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), static_cast<uint8_t>((x ^ y) * 3)};
  return image;
}

struct Nudge {
  int channel;  // 0 red, 1 green, 2 blue
  int delta;
  bool matches;
};

class ComponentTolerance : public ::testing::TestWithParam<Nudge> {};

TEST_P(ComponentTolerance, EachComponentMayDifferByTheToleranceAndNoMore) {
  const RgbImage expected = gradient(16, 8);
  RgbImage actual = expected;
  Rgb& c = actual.at(5, 3);
  uint8_t* component = GetParam().channel == 0 ? &c.r : GetParam().channel == 1 ? &c.g : &c.b;
  *component = static_cast<uint8_t>(std::clamp(*component + GetParam().delta, 0, 255));
  // The nudged component must really move by the full delta.
  ASSERT_EQ(*component - (GetParam().channel == 0   ? expected.at(5, 3).r
                          : GetParam().channel == 1 ? expected.at(5, 3).g
                                                    : expected.at(5, 3).b),
            GetParam().delta);
  EXPECT_EQ(static_cast<bool>(screensMatch(actual, expected)), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Nudges, ComponentTolerance,
                         ::testing::Values(Nudge{0, 6, true}, Nudge{0, 7, false}, Nudge{1, -6, true},
                                           Nudge{1, -7, false}, Nudge{2, 6, true}, Nudge{2, 7, false}),
                         [](const ::testing::TestParamInfo<Nudge>& testCase) {
                           const Nudge& n = testCase.param;
                           return std::string("RGB").substr(static_cast<size_t>(n.channel), 1) +
                                  (n.delta < 0 ? "Minus" : "Plus") + std::to_string(std::abs(n.delta));
                         });

TEST(ScreensMatch, NamesTheFirstMismatchesInReadingOrder) {
  const RgbImage expected = gradient(16, 8);
  RgbImage actual = expected;
  actual.at(9, 2) = {255, 0, 0};
  actual.at(3, 6) = {0, 255, 0};
  const ::testing::AssertionResult result = screensMatch(actual, expected);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 of 128 pixels differ"), std::string::npos) << message;
  const size_t first = message.find("at (9,2): got (255,0,0), expected " + describe(expected.at(9, 2)));
  const size_t second = message.find("at (3,6): got (0,255,0), expected " + describe(expected.at(3, 6)));
  EXPECT_NE(first, std::string::npos) << message;
  EXPECT_NE(second, std::string::npos) << message;
  EXPECT_LT(first, second) << message;
}

TEST(ScreensMatch, ReportsDifferentSizes) {
  const ::testing::AssertionResult result = screensMatch(gradient(640, 400), gradient(320, 200));
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("screen is 640x400, expected 320x200"), std::string::npos)
      << result.message();
}

TEST(ScreensMatch, KeepsBothScreensOfAFailureAsPngs) {
  RgbImage actual = gradient(8, 4);
  actual.at(0, 0) = {1, 200, 3};
  ASSERT_FALSE(screensMatch(actual, gradient(8, 4)));
  const std::string stem = "ScreensMatch.KeepsBothScreensOfAFailureAsPngs";
  const RgbImage keptActual = loadScreen(stem + ".actual.png");
  const RgbImage keptExpected = loadScreen(stem + ".expected.png");
  EXPECT_TRUE(screensMatch(keptActual, actual, 0));
  EXPECT_TRUE(screensMatch(keptExpected, gradient(8, 4), 0));
  std::filesystem::remove(stem + ".actual.png");
  std::filesystem::remove(stem + ".expected.png");
}

TEST(Png, RoundTripsEveryComponent) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "dosbox_png_round_trip.png";
  const RgbImage image = gradient(37, 21);
  saveScreen(image, file);
  const RgbImage loaded = loadScreen(file);
  std::filesystem::remove(file);
  EXPECT_TRUE(screensMatch(loaded, image, 0));
}

TEST(Png, ANonPngFileIsAnErrorNamingTheFile) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "dosbox_not_a_png.png";
  std::ofstream(file) << "plain text";
  try {
    loadScreen(file);
    FAIL() << "loaded a text file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace showpic::dosbox
