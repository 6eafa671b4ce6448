// Fuzz target: a PNG as `showpic` reads it (its screenshots and extracted
// pictures, DOSBox's screenshots). A file is either refused with a
// PngError or gives an RGB image of the size it claims, within the limits;
// an indexed one also gives indices inside its palette whose colours are
// the RGB image. Whatever decodes encodes again and comes back the same.
#include <algorithm>

#include "format/png.h"
#include "fuzz/check.h"
#include "fuzz/targets.h"

namespace showpic::fuzz {

void pngFile(std::span<const std::uint8_t> input) {
  format::DecodedPng png;
  try {
    png = format::decodePng(input);
  } catch (const format::PngError&) {
    return;
  }
  const format::RgbImage& rgb = png.rgb;
  const std::uint64_t pixels = static_cast<std::uint64_t>(rgb.width) * static_cast<std::uint64_t>(rgb.height);
  check(rgb.width >= 1 && rgb.height >= 1 && rgb.width <= format::MaxPngSide && rgb.height <= format::MaxPngSide &&
            pixels <= format::MaxPngPixels && rgb.pixels.size() == pixels,
        "a PNG has pixels, as many as its size says and no more than the limits");
  check(png.bitDepth == 1 || png.bitDepth == 2 || png.bitDepth == 4 || png.bitDepth == 8 || png.bitDepth == 16,
        "a PNG has 1, 2, 4, 8 or 16 bits a sample");
  check(format::decodePng(format::encodeRgbPng(rgb)).rgb == rgb, "the RGB image round-trips");
  if (!png.indexed) return;

  check(png.indices.width == rgb.width && png.indices.height == rgb.height, "the indices have the image's size");
  check(!png.palette.empty() && png.palette.size() <= 256, "an indexed PNG has 1 to 256 palette entries");
  for (std::size_t i = 0; i < png.indices.pixels.size(); ++i)
    check(png.indices.pixels[i] < png.palette.size() && rgb.pixels[i] == png.palette[png.indices.pixels[i]],
          "each index is inside the palette and shows its colour");
  const format::DecodedPng again = format::decodePng(format::encodeIndexedPng(png.indices, png.palette, 8));
  check(again.indices == png.indices && again.palette == png.palette, "the indices and palette round-trip");
}

}  // namespace showpic::fuzz
