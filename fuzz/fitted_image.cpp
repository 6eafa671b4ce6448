// Fuzz targets: an SVG, and a HEIF/AVIF or JPEG XL file, each opened and
// fitted to a small screen as the decoding child of `make` does. A file is
// either refused with make's Error or gives exactly the target's pixels.
// The containers' box walk (the coded bytes that the density bound counts)
// must stay within the file.
#include "fuzz/check.h"
#include "fuzz/targets.h"
#include "make/error.h"
#include "make/fit.h"
#include "make/header_claims.h"
#include "make/load.h"

namespace showpic::fuzz {
namespace {

// Small, so that what is drawn costs little: the loaders decode at the
// size needed where they can (SVG), whole where they cannot (HEIF).
constexpr int ScreenWidth = 64, ScreenHeight = 40;

void fitsOrIsRefused(std::span<const std::uint8_t> input, const char* name) {
  const make::Target screen = make::customTarget(ScreenWidth, ScreenHeight, 8);
  make::RgbaImage fitted;
  try {
    fitted =
        make::fitImage(make::ImageSource::open({input.begin(), input.end()}, name), screen, make::Fit::Contain, {});
  } catch (const make::Error&) {
    return;
  }
  check(fitted.width == ScreenWidth && fitted.height == ScreenHeight, "a fitted image has the screen's size");
  check(fitted.pixels.size() == std::size_t{ScreenWidth} * ScreenHeight * make::RgbaImage::Channels,
        "the RGBA buffer holds exactly the screen's pixels");
}

}  // namespace

void svgFile(std::span<const std::uint8_t> input) {
  const auto gzip = make::readGzipStream(input, 1 << 20);
  check(!gzip || gzip->inflatedBytes <= (1 << 20) + 1, "inflating stops just past the bound");
  check(!gzip || gzip->bytesAfterEnd < input.size(), "the bytes after the stream lie within the file");
  fitsOrIsRefused(input, "input.svg");
}

void heifJxlFile(std::span<const std::uint8_t> input) {
  const auto coded = make::readCodedImageBytes(input);
  check(!coded || *coded <= input.size(), "the coded image lies within the file");
  fitsOrIsRefused(input, "input.avif");
}

}  // namespace showpic::fuzz
