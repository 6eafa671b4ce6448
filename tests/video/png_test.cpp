#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>

#include "pcsim/video/png.h"
#include "pcsim/video/text_cells.h"

namespace pcsim::video {
namespace {

namespace fs = std::filesystem;

class PngFiles : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("video-png-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  static Image pattern(int w, int h) {
    Image image = blankImage(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        image.pixels[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)};
    return image;
  }
  static Image load(const fs::path& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
    Image image;
    if (!data) return image;
    image = blankImage(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
    stbi_image_free(data);
    return image;
  }
};

TEST_F(PngFiles, WritesTheScreenPixelForPixel) {
  const Image image = pattern(64, 40);
  writePng(image, (dir / "screen.png").string());
  const Image back = load(dir / "screen.png");
  EXPECT_EQ(back.width, 64);
  EXPECT_EQ(back.height, 40);
  EXPECT_EQ(back.pixels, image.pixels);
  EXPECT_FALSE(fs::exists(dir / "screen.png.part"));
}

TEST_F(PngFiles, FourThreeScalingStretchesScanLines) {
  struct { int w, h, scaledH; } cases[] = {{640, 350, 480}, {320, 200, 240}, {720, 348, 540}, {640, 480, 480}};
  for (const auto& c : cases) {
    const Image image = pattern(c.w, c.h);
    const Image scaled = scaledToFourThree(image);
    ASSERT_EQ(scaled.width, c.w);
    ASSERT_EQ(scaled.height, c.scaledH);
    EXPECT_EQ(scaled.at(5, 0), image.at(5, 0));
    EXPECT_EQ(scaled.at(5, c.scaledH - 1), image.at(5, c.h - 1));
    EXPECT_EQ(scaled.at(7, c.scaledH / 2), image.at(7, c.h / 2));
  }
  writePng(pattern(320, 200), (dir / "wide.png").string(), true);
  EXPECT_EQ(load(dir / "wide.png").height, 240);
}

TEST_F(PngFiles, FailureLeavesNoFileBehind) {
  const fs::path target = dir / "missing" / "screen.png";
  EXPECT_THROW(writePng(pattern(8, 8), target.string()), std::runtime_error);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  try {
    writePng(Image{}, (dir / "empty.png").string());
    FAIL() << "an empty screen was written";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("empty.png"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace pcsim::video
