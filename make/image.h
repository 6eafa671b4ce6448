// Pictures as they pass through the pipeline: true colour on the way in,
// palette indices on the way out.
#pragma once

#include <cstdint>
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

// One palette index a pixel. `palette` holds the colours the picture uses,
// as they are to be stored in the file (index i is pixel value i); for a
// one-bit picture it is empty, because such pictures are shown in the
// display adapter's own two colours.
struct ReducedPicture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 8;
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb> palette;
};

}  // namespace showpic::make
