#include "make/quantise_mixing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

// A grey ramp from black to white, every column its own grey.
RgbaImage greyRamp(int width, int height) {
  RgbaImage image = testing::solid(width, height, {});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint8_t>(x * 255 / (width - 1));
      std::uint8_t* p = &image.pixels[image.offset(x, y)];
      p[0] = p[1] = p[2] = v;
    }
  return image;
}

std::vector<Rgb> chosen(const RgbaImage& image, const std::vector<Rgb>& candidates, int count,
                        Shown shown = Shown::Mixed) {
  std::vector<Rgb> out;
  for (std::uint8_t i : chooseColours(image, candidates, count, shown)) out.push_back(candidates.at(i));
  std::sort(out.begin(), out.end(), [](Rgb a, Rgb b) { return a.r < b.r; });
  return out;
}

TEST(ColoursForMixing, SurroundTheImage) {
  // Two of black, a dark grey, a light grey and white for a ramp from
  // black to white: the two greys lie nearest most of it, and are the
  // choice where each pixel takes its nearest colour, but only black and
  // white mix into all of it.
  const std::vector<Rgb> candidates = {{64, 64, 64}, {0, 0, 0}, {192, 192, 192}, {255, 255, 255}};
  EXPECT_EQ(chosen(greyRamp(256, 4), candidates, 2), (std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}}));
  EXPECT_EQ(chosen(greyRamp(256, 4), candidates, 2, Shown::Nearest), (std::vector<Rgb>{{64, 64, 64}, {192, 192, 192}}));
}

TEST(ColoursForMixing, GivesFewerWhenMoreWouldNotHelp) {
  // Asked for 16 of candidates where the image has only two colours, one
  // of them a candidate and the other between two candidates.
  const RgbaImage image = testing::stripes(64, 8, {{255, 0, 0}, {100, 100, 100}}, 8);
  const std::vector<Rgb> candidates = {{255, 0, 0}, {0, 0, 255}, {85, 85, 85}, {170, 170, 170}, {0, 255, 0}};
  const std::vector<Rgb> got = chosen(image, candidates, 16);
  EXPECT_LE(got.size(), 3u);
  EXPECT_NE(std::find(got.begin(), got.end(), Rgb{255, 0, 0}), got.end());
}

}  // namespace
}  // namespace showpic::make
