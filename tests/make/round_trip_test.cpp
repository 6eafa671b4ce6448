// Made pictures read back: what the file holds is exactly the reduced
// picture, for every target and encoding.
#include <gtest/gtest.h>

#include "dos/tools/viewer_image.h"
#include "format/parse.h"
#include "make/error.h"
#include "make/fit.h"
#include "make/picture_file.h"
#include "make/quantise.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

using format::EncodingChoice;

struct Case {
  const char* name;
  Target target;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const Target& t : namedTargets()) all.push_back({t.name.c_str(), t});
  all.push_back({"2 bits, odd width", customTarget(37, 5, 2)});
  all.push_back({"3 bits", customTarget(64, 9, 3)});
  all.push_back({"1 bit, odd width", customTarget(13, 4, 1)});
  all.push_back({"8 bits, odd width", customTarget(33, 3, 8)});
  return all;
}

format::ParsedPicture readBack(const PictureFile& file) { return format::parse(file.bytes); }

TEST(RoundTrip, TheFileHoldsExactlyTheReducedPicture) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Half gradient, half noise: long runs and no runs at all.
    const RgbaImage source = testing::gradient(c.target.width * 2, c.target.height);
    RgbaImage image = fitImage(ImageSource::fromPixels(source), c.target, Fit::Stretch, {});
    const RgbaImage rough = testing::noise(c.target.width, c.target.height / 2 + 1, 4);
    std::copy(rough.pixels.begin(), rough.pixels.begin() + static_cast<long>(rough.pixels.size() / 2),
              image.pixels.begin());
    const ReducedPicture picture = reduceColours(image, c.target, c.target.maxColours(), Dither::FloydSteinberg);

    std::size_t sizes[2] = {};
    for (EncodingChoice encoding : {EncodingChoice::Raw, EncodingChoice::RunLength, EncodingChoice::Smaller}) {
      SCOPED_TRACE(static_cast<int>(encoding));
      const PictureFile file = composePictureFile(picture, encoding, viewerImage());
      const format::ParsedPicture parsed = readBack(file);
      EXPECT_EQ(parsed.header.width, c.target.width);
      EXPECT_EQ(parsed.header.height, c.target.height);
      EXPECT_EQ(parsed.header.bitsPerPixel, c.target.bitsPerPixel);
      EXPECT_EQ(parsed.data.size(), file.dataBytes);
      EXPECT_EQ(format::decodePicture(parsed).pixels, picture.pixels);
      for (std::size_t i = 0; i < format::Palette().size(); ++i)
        ASSERT_EQ(parsed.palette[i], i < picture.palette.size() ? picture.palette[i] : Rgb{}) << "entry " << i;

      if (encoding == EncodingChoice::Smaller) {
        const bool runLengthSmaller = sizes[1] < sizes[0];
        EXPECT_EQ(parsed.header.isRunLength(), runLengthSmaller);
        EXPECT_EQ(file.dataBytes, std::min(sizes[0], sizes[1]));
      } else {
        EXPECT_EQ(parsed.header.isRunLength(), encoding == EncodingChoice::RunLength);
        sizes[encoding == EncodingChoice::RunLength] = file.dataBytes;
      }
    }
  }
}

TEST(RoundTrip, RunLengthRowsOverTheLimitFallBackToRaw) {
  // 20,000 pixels of 0xC0 and up, each a different value from the last:
  // run-length doubles the row to 40,000 bytes, over the viewer's limit.
  ReducedPicture picture{20000, 2, 8, std::vector<std::uint8_t>(40000), std::vector<Rgb>(256)};
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(0xC0 + i % 64);
  EXPECT_THROW(composePictureFile(picture, EncodingChoice::RunLength, viewerImage()), Error);
  const PictureFile file = composePictureFile(picture, EncodingChoice::Smaller, viewerImage());
  EXPECT_FALSE(readBack(file).header.isRunLength());
  EXPECT_EQ(format::decodePicture(readBack(file)).pixels, picture.pixels);
}

}  // namespace
}  // namespace showpic::make
