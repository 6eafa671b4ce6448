// Images as people have them, written by ImageMagick: each must come out
// as its source shows it (upright, in sRGB, its first frame unless another
// is asked for).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vips/vips8>

#include "make/error.h"
#include "make/load.h"
#include "tests/case_names.h"
#include "tests/files/scratch_dir.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

namespace fs = std::filesystem;

// The source: four quadrants of 32x24, red, green / blue, white.
constexpr int Width = 64, Height = 48;
const Rgb Quadrants[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
constexpr const char* Quad =
    "-size 32x24 xc:red -size 32x24 xc:lime +append \\( -size 32x24 xc:blue -size 32x24 xc:white +append \\) -append";

// A tolerance of Nearest: each quadrant must come nearest to its own colour
// of the four (a conversion that cannot show the colour exactly).
constexpr int Nearest = -1;

struct Case {
  const char* name;
  const char* file;
  // ImageMagick's arguments between the quadrants and the file name, and
  // the file name's format prefix.
  const char* writing;
  int tolerance;  // per component, for lossy and converted files
  int page = 0;
  const char* prefix = "";
  int orientationTag = 0;  // set in the file's EXIF data afterwards
};

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// ImageMagick 6 writes no orientation tag of its own: libvips sets it.
void tagOrientation(const fs::path& file, int orientation) {
  startImageLibrary();
  vips::VImage image =
      vips::VImage::new_from_file(file.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
  image = image.copy();
  image.set(VIPS_META_ORIENTATION, orientation);
  image.write_to_file((file.string() + ".tagged.jpg").c_str());
  fs::rename(file.string() + ".tagged.jpg", file);
}

std::string run(const std::string& command) {
  const std::string line = "convert " + command + " 2>&1";
  if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line);
  return line;
}

class SourceFormats : public ::testing::TestWithParam<Case> {};

TEST_P(SourceFormats, ShowAsTheirSourceShows) {
  const Case& c = GetParam();
  const files::testing::ScratchDir dir;
  const fs::path file = dir.path() / c.file;
  run(std::string(Quad) + " " + c.writing + " " + c.prefix + file.string());
  if (c.orientationTag != 0) tagOrientation(file, c.orientationTag);
  const ImageSource source = ImageSource::open(testing::readFile(file), c.file, c.page);
  ASSERT_EQ(source.width(), Width);
  ASSERT_EQ(source.height(), Height);
  const RgbaImage image = renderRgba(source.decode());
  ASSERT_EQ(image.width, Width);
  ASSERT_EQ(image.height, Height);
  for (int qy = 0; qy < 2; ++qy)
    for (int qx = 0; qx < 2; ++qx) {
      const Rgb expected = c.page == 0 ? Quadrants[qy][qx] : Rgb{255, 255, 0};
      const Rgb got = image.at(qx * 32 + 16, qy * 24 + 12);
      SCOPED_TRACE("quadrant " + std::to_string(qx) + "," + std::to_string(qy));
      if (c.tolerance == Nearest) {
        for (const auto& row : Quadrants)
          for (Rgb other : row) EXPECT_LE(distance(got, expected), distance(got, other));
        continue;
      }
      EXPECT_NEAR(got.r, expected.r, c.tolerance);
      EXPECT_NEAR(got.g, expected.g, c.tolerance);
      EXPECT_NEAR(got.b, expected.b, c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ImageMagick, SourceFormats,
    ::testing::Values(Case{"png", "q.png", "", 0},
                      // Stored turned a quarter anticlockwise, tagged to be turned back.
                      Case{"exif_rotated_jpeg", "q.jpg", "-rotate -90 -quality 95", 12, 0, "", 6},
                      // No profile: read as the usual press CMYK, which cannot show pure
                      // RGB primaries exactly.
                      Case{"cmyk_jpeg", "q.jpg", "-colorspace CMYK -quality 95", Nearest},
                      Case{"png_16_bit", "q.png", "-depth 16", 0},
                      Case{"rle8_bmp", "q.bmp", "-type palette -compress RLE", 0, 0, "BMP3:"},
                      Case{"ascii_ppm", "q.ppm", "-compress none", 0},
                      // Colour-mapped, rows bottom up under the default origin, bottom
                      // left. ImageMagick 6 writes its rows top first under that origin
                      // (and reads them so): flipped first, the file is as the format
                      // defines it and as DOS-era tools wrote it.
                      Case{"colour_mapped_tga", "q.tga", "-flip -type palette", 0},
                      Case{"pcx_256", "q.pcx", "-type palette", 0},
                      Case{"pcx_16_planes", "q.pcx", "-colors 4 -type palette -define pcx:planes=4", 0},
                      Case{"tiff", "q.tif", "", 0}, Case{"webp", "q.webp", "-define webp:lossless=true", 0},
                      Case{"heic", "q.heic", "-quality 90", 24}, Case{"avif", "q.avif", "-quality 90", 24},
                      Case{"animated_gif_first_frame", "q.gif", "-delay 10 -size 64x48 xc:yellow", 0},
                      Case{"animated_gif_second_frame", "q.gif", "-delay 10 -size 64x48 xc:yellow", 0, 1}),
    test_cases::ByName());

// ImageMagick 6 writes neither JPEG XL nor SVG: libvips writes the one,
// the other is written by hand.
TEST(SourceFormatsOthers, JpegXlAndSvg) {
  startImageLibrary();
  const files::testing::ScratchDir dir;
  const fs::path png = dir.path() / "q.png", jxl = dir.path() / "q.jxl";
  run(std::string(Quad) + " " + png.string());
  vips_operation_block_set("VipsForeignSaveJxlFile", FALSE);  // shut with the untrusted loaders
  vips::VImage::new_from_file(png.c_str()).write_to_file(jxl.c_str(), vips::VImage::option()->set("lossless", true));
  const RgbaImage fromJxl = renderRgba(ImageSource::open(testing::readFile(jxl), "q.jxl").decode());
  EXPECT_EQ(fromJxl.pixels, renderRgba(ImageSource::open(testing::readFile(png), "q.png").decode()).pixels);

  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">)"
      R"(<rect width="20" height="30" fill="#ff0000"/><rect x="20" width="20" height="30" fill="#0000ff"/></svg>)";
  const ImageSource drawing = ImageSource::open({svg.begin(), svg.end()}, "d.svg");
  EXPECT_EQ(drawing.width(), 40);
  // Drawn at the size asked for: sharp at eight times its own.
  const RgbaImage large = renderRgba(drawing.decode(1.0 / 8));
  ASSERT_EQ(large.width, 320);
  EXPECT_EQ(large.at(158, 100), (Rgb{255, 0, 0}));
  EXPECT_EQ(large.at(161, 100), (Rgb{0, 0, 255}));
}

// A photo in Display P3 with its profile embedded: its stored values are
// not sRGB's, and must be converted back.
TEST(SourceFormatsOthers, ConvertsAnEmbeddedProfileToSrgb) {
  startImageLibrary();
  const files::testing::ScratchDir dir;
  const fs::path png = dir.path() / "q.png", p3 = dir.path() / "p3.png";
  run(std::string(Quad) + " " + png.string());
  const vips::VImage srgb = vips::VImage::new_from_file(png.c_str());
  srgb.icc_transform("p3", vips::VImage::option()->set("input_profile", "srgb")->set("depth", 8))
      .write_to_file(p3.c_str());
  const RgbaImage stored =
      renderRgba(vips::VImage::new_from_file(p3.c_str()).copy().extract_band(0, vips::VImage::option()->set("n", 3)));
  const RgbaImage shown = renderRgba(ImageSource::open(testing::readFile(p3), "p3.png").decode());
  // P3's red is stored well inside its gamut; shown, it is sRGB's red again.
  EXPECT_LT(stored.at(16, 12).r, 240);
  for (int qy = 0; qy < 2; ++qy)
    for (int qx = 0; qx < 2; ++qx) {
      const Rgb got = shown.at(qx * 32 + 16, qy * 24 + 12), expected = Quadrants[qy][qx];
      EXPECT_NEAR(got.r, expected.r, 3);
      EXPECT_NEAR(got.g, expected.g, 3);
      EXPECT_NEAR(got.b, expected.b, 3);
    }
}

TEST(SourceFormatsRefused, NamesAKindItDoesNotRead) {
  const std::string pdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";
  try {
    ImageSource::open({pdf.begin(), pdf.end()}, "x.pdf");
    ADD_FAILURE() << "opened";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("x.pdf is a PDF file, which make does not read"), std::string::npos)
        << e.what();
  }
}

TEST(SourceFormatsAlpha, KeepsTransparencyForTheFit) {
  const files::testing::ScratchDir dir;
  const fs::path file = dir.path() / "a.png";
  run(std::string(Quad) + " -alpha set -channel A -fx \"i<32?0:1\" +channel " + file.string());
  const RgbaImage image = renderRgba(ImageSource::open(testing::readFile(file), "a.png").decode());
  EXPECT_EQ(image.pixels[image.offset(10, 10) + 3], 0);
  EXPECT_EQ(image.pixels[image.offset(50, 10) + 3], 255);
  EXPECT_EQ(image.at(50, 10), (Rgb{0, 255, 0}));
}

TEST(SourceFormatsPages, RefusesAFrameThatIsNotThere) {
  const files::testing::ScratchDir dir;
  const fs::path file = dir.path() / "q.gif";
  run(std::string(Quad) + " " + file.string());
  try {
    ImageSource::open(testing::readFile(file), "q.gif", 1);
    ADD_FAILURE() << "opened";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("q.gif has 1 frame, no frame 2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace showpic::make
