#include "make/fit.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "make/error.h"

namespace showpic::make {
namespace {

constexpr std::uint8_t Opaque = 255;

int roundedAtLeastOne(double v) { return std::max(1, static_cast<int>(std::lround(v))); }

void flatten(RgbaImage& out, Rgb background) {
  for (std::size_t i = 0; i < out.pixels.size(); i += RgbaImage::Channels) {
    std::uint8_t* p = &out.pixels[i];
    const unsigned a = p[3];
    if (a == Opaque) continue;
    const auto mix = [a](unsigned fg, unsigned bg) {
      return static_cast<std::uint8_t>((fg * a + bg * (Opaque - a) + Opaque / 2) / Opaque);
    };
    p[0] = mix(p[0], background.r);
    p[1] = mix(p[1], background.g);
    p[2] = mix(p[2], background.b);
    p[3] = Opaque;
  }
}

// The part of the source that lands on [x0, x1) x [y0, y1) of the target,
// resampled to that many pixels. Only the visible part is computed, so a
// covered image of an extreme shape never needs its full scaled size.
RgbaImage resampleVisible(const RgbaImage& source, const Placement& place, int x0, int x1, int y0, int y1) {
  const int width = x1 - x0, height = y1 - y0;
  if (place.width == source.width && place.height == source.height) {
    RgbaImage out{width, height, {}};
    out.pixels.resize(static_cast<std::size_t>(width) * height * RgbaImage::Channels);
    for (int y = 0; y < height; ++y)
      std::memcpy(&out.pixels[out.offset(0, y)], &source.pixels[source.offset(x0 - place.x, y0 - place.y + y)],
                  static_cast<std::size_t>(width) * RgbaImage::Channels);
    return out;
  }
  RgbaImage out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * RgbaImage::Channels)};
  const float s0 = static_cast<float>(x0 - place.x) / static_cast<float>(place.width);
  const float s1 = static_cast<float>(x1 - place.x) / static_cast<float>(place.width);
  const float t0 = static_cast<float>(y0 - place.y) / static_cast<float>(place.height);
  const float t1 = static_cast<float>(y1 - place.y) / static_cast<float>(place.height);
  // Filtering in linear light keeps fine detail from going darker or
  // lighter than it looks; alpha is already opaque everywhere.
  if (!stbir_resize_region(source.pixels.data(), source.width, source.height, 0, out.pixels.data(), width, height, 0,
                           STBIR_TYPE_UINT8, RgbaImage::Channels, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                           STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB,
                           nullptr, s0, t0, s1, t1))
    throw Error("cannot resample the image to " + std::to_string(place.width) + "x" + std::to_string(place.height));
  return out;
}

}  // namespace

Placement placeImage(int sourceWidth, int sourceHeight, const Target& target, Fit fit) {
  if (fit == Fit::Stretch) return {target.width, target.height, 0, 0};
  // Measure everything in screen units of one target pixel's height: the
  // target is (width * pixelAspect) x height of them, the source keeps its
  // shape when its width and height get the same scale.
  const double screenWidth = target.width * target.pixelAspect;
  const double sx = screenWidth / sourceWidth;
  const double sy = static_cast<double>(target.height) / sourceHeight;
  const double scale = fit == Fit::Contain ? std::min(sx, sy) : std::max(sx, sy);
  int width = roundedAtLeastOne(sourceWidth * scale / target.pixelAspect);
  int height = roundedAtLeastOne(sourceHeight * scale);
  // Rounding must not push a contained image over the edge, nor leave a
  // one-pixel gap in a covered one.
  if (fit == Fit::Contain) {
    width = std::min(width, target.width);
    height = std::min(height, target.height);
  } else {
    width = std::max(width, target.width);
    height = std::max(height, target.height);
  }
  return {width, height, (target.width - width) / 2, (target.height - height) / 2};
}

RgbaImage fitImage(RgbaImage source, const Target& target, Fit fit, Rgb background) {
  const Placement place = placeImage(source.width, source.height, target, fit);
  RgbaImage canvas{target.width, target.height, {}};
  canvas.pixels.resize(static_cast<std::size_t>(target.width) * target.height * RgbaImage::Channels);
  for (std::size_t i = 0; i < canvas.pixels.size(); i += RgbaImage::Channels) {
    canvas.pixels[i] = background.r;
    canvas.pixels[i + 1] = background.g;
    canvas.pixels[i + 2] = background.b;
    canvas.pixels[i + 3] = Opaque;
  }
  // The overlap of the scaled image and the canvas.
  const int x0 = std::max(0, place.x), x1 = std::min(target.width, place.x + place.width);
  const int y0 = std::max(0, place.y), y1 = std::min(target.height, place.y + place.height);
  flatten(source, background);
  const RgbaImage visible = resampleVisible(source, place, x0, x1, y0, y1);
  for (int y = y0; y < y1; ++y)
    std::memcpy(&canvas.pixels[canvas.offset(x0, y)], &visible.pixels[visible.offset(0, y - y0)],
                static_cast<std::size_t>(x1 - x0) * RgbaImage::Channels);
  return canvas;
}

}  // namespace showpic::make
