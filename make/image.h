// Pictures as they pass through the pipeline: true colour on the way in,
// palette indices on the way out.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "format/picture.h"

namespace showpic::make {

using format::Rgb;

// Four bytes a pixel (red, green, blue, alpha), rows top down, no padding.
// Four rather than three because that is what the colour quantiser and the
// resampler both take without a copy.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  static constexpr int Channels = 4;
  std::size_t offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * Channels;
  }
  Rgb at(int x, int y) const {
    const std::uint8_t* p = &pixels[offset(x, y)];
    return {p[0], p[1], p[2]};
  }
};

// The format's indexed image (one palette index a pixel) at its depth,
// with the colours it uses. `palette` holds them as they are to be stored
// in the file (index i is pixel value i); for a one-bit picture it is
// empty, because such pictures are shown in the display adapter's own two
// colours.
struct ReducedPicture : format::IndexedImage {
  int bitsPerPixel = 8;
  std::vector<Rgb> palette;

  ReducedPicture() = default;
  ReducedPicture(int w, int h, int bits, std::vector<std::uint8_t> values, std::vector<Rgb> colours)
      : bitsPerPixel(bits), palette(std::move(colours)) {
    width = w;
    height = h;
    pixels = std::move(values);
  }
  bool operator==(const ReducedPicture&) const = default;
};

}  // namespace showpic::make
