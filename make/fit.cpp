#include "make/fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "make/error.h"

namespace showpic::make {
namespace {

using vips::VImage;

// A frame of more than this many widths to a height, or heights to a
// width, is taken for a mistake.
constexpr double MaxFrameRatio = 100;
// Whole-number blocks are used where their shape is within this share of
// the source pixel's shape on the screen.
constexpr double MaxBlockShapeError = 0.05;

// The most pixels a side that the resampler makes. Only covering a screen
// with a sliver of a picture (1 x 300000 pixels, say) scales it past this.
constexpr double MostPlacedSide = VIPS_MAX_COORD;

// A placement of the image at width x height (rounded, at least one
// pixel), centred on the target; an Error where that is too large to make.
Placement centred(double width, double height, const Target& target) {
  if (width > MostPlacedSide || height > MostPlacedSide)
    throw Error("cannot cover the " + std::to_string(target.width) + "x" + std::to_string(target.height) +
                " screen: filling it would scale it to " + std::to_string(std::llround(width)) + "x" +
                std::to_string(std::llround(height)) + " pixels, more than " +
                std::to_string(static_cast<int>(MostPlacedSide)) + " a side (--fit contain shows it whole)");
  const int w = std::max(1, static_cast<int>(std::lround(width)));
  const int h = std::max(1, static_cast<int>(std::lround(height)));
  return {w, h, (target.width - w) / 2, (target.height - h) / 2};
}

std::vector<double> components(Rgb c) {
  return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// A source pixel's width over its height on the screen.
double sourcePixelAspect(const SourceAspect& aspect, int width, int height, const Target& target) {
  switch (aspect.kind) {
    case SourceAspect::Kind::Usual: return width == target.width && height == target.height ? target.pixelAspect : 1;
    case SourceAspect::Kind::Square: return 1;
    case SourceAspect::Kind::Frame: return aspect.frame * height / width;
  }
  return 1;
}

// The image enlarged in blocks of m x k target pixels a source pixel, where
// such blocks come within MaxBlockShapeError of `across` (the target
// columns a source pixel needs for each target row) and `scale` (target
// rows per source row) is at least one: contained, the largest block
// height within the screen; covered, the smallest that fills it; of the
// block widths on either side of the shape, the one nearer to it.
std::optional<Placement> wholeBlocks(int width, int height, const Target& target, double across, double scale,
                                     Fit fit) {
  if (scale < 1 || scale * across < 1) return std::nullopt;
  std::optional<Placement> best;
  const double rows = std::ceil(scale) + 1;
  for (int k = 1; k <= rows; ++k) {
    double bestError = MaxBlockShapeError;
    std::optional<int> blockWidth;
    for (double m : {std::floor(k * across), std::ceil(k * across)}) {
      const double error = std::abs(m / (k * across) - 1);
      const double w = m * width, h = static_cast<double>(k) * height;
      const bool fits =
          fit == Fit::Contain ? w <= target.width && h <= target.height : w >= target.width && h >= target.height;
      if (m >= 1 && fits && error <= bestError) bestError = error, blockWidth = static_cast<int>(m);
    }
    if (!blockWidth) continue;
    best = centred(static_cast<double>(*blockWidth) * width, static_cast<double>(k) * height, target);
    if (fit == Fit::Cover) break;
  }
  return best;
}

// The image at exactly `place`'s size. Smooth filtering in linear light
// keeps fine detail from going darker or lighter than it looks; nearest
// sampling keeps every colour, and whole-number scales are block copies.
VImage resample(VImage image, const Placement& place, Resample how) {
  if (image.width() == place.width && image.height() == place.height) return image;
  if (how == Resample::Nearest && place.width % image.width() == 0 && place.height % image.height() == 0)
    return image.zoom(place.width / image.width(), place.height / image.height());
  const double hscale = static_cast<double>(place.width) / image.width();
  const double vscale = static_cast<double>(place.height) / image.height();
  const bool smooth = how == Resample::Smooth;
  if (smooth) image = image.colourspace(VIPS_INTERPRETATION_scRGB);
  image = image.resize(
      hscale,
      VImage::option()->set("vscale", vscale)->set("kernel", smooth ? VIPS_KERNEL_LANCZOS3 : VIPS_KERNEL_NEAREST));
  // The resampler rounds its output size; a pixel more or less at the far
  // edges is a copy of its neighbour or cut off.
  if (image.width() != place.width || image.height() != place.height)
    image = image.embed(0, 0, place.width, place.height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
  return smooth ? image.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR) : image;
}

std::optional<double> positiveNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

SourceAspect parseSourceAspect(std::string_view text) {
  if (text == "square") return {SourceAspect::Kind::Square, 1};
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const auto width = positiveNumber(text.substr(0, colon)), height = positiveNumber(text.substr(colon + 1));
    if (width && height && *width / *height <= MaxFrameRatio && *height / *width <= MaxFrameRatio)
      return {SourceAspect::Kind::Frame, *width / *height};
  }
  throw Error("source aspect '" + std::string(text) +
              "' is neither square nor the frame's WIDTH:HEIGHT, such as 4:3 (at most 100:1 either way)");
}

Placement placeImage(int sourceWidth, int sourceHeight, const Target& target, const Framing& framing) {
  if (framing.fit == Fit::Stretch) return {target.width, target.height, 0, 0};
  // Measure everything in screen units of one target pixel's height: the
  // target is (width * pixelAspect) x height of them; a source pixel takes
  // `across` target columns for each target row it takes, and the source
  // keeps its shape when its width and height get the same scale.
  const double across = sourcePixelAspect(framing.aspect, sourceWidth, sourceHeight, target) / target.pixelAspect;
  const double sx = target.width / (sourceWidth * across);
  const double sy = static_cast<double>(target.height) / sourceHeight;
  const double scale = framing.fit == Fit::Contain ? std::min(sx, sy) : std::max(sx, sy);
  if (framing.resample == Resample::Nearest)
    if (auto blocks = wholeBlocks(sourceWidth, sourceHeight, target, across, scale, framing.fit)) return *blocks;
  double width = std::round(sourceWidth * across * scale);
  double height = std::round(sourceHeight * scale);
  // Rounding must not push a contained image over the edge, nor leave a
  // one-pixel gap in a covered one.
  if (framing.fit == Fit::Contain) {
    width = std::min<double>(width, target.width);
    height = std::min<double>(height, target.height);
  } else {
    width = std::max<double>(width, target.width);
    height = std::max<double>(height, target.height);
  }
  return centred(width, height, target);
}

RgbaImage fitImage(const ImageSource& source, const Target& target, const Framing& framing, Rgb background,
                   const Tone& tone) {
  const Placement place = [&] {
    try {
      return placeImage(source.width(), source.height(), target, framing);
    } catch (const Error& e) {
      throw Error::about(source.name(), std::string(" ") + e.what());
    }
  }();
  // The overlap of the scaled image and the canvas.
  const int x0 = std::max(0, place.x), x1 = std::min(target.width, place.x + place.width);
  const int y0 = std::max(0, place.y), y1 = std::min(target.height, place.y + place.height);
  // Decoding at a reduced size averages pixels: not for nearest sampling.
  const double shrink = framing.resample == Resample::Nearest
                            ? 1
                            : std::min(static_cast<double>(source.width()) / place.width,
                                       static_cast<double>(source.height()) / place.height);
  try {
    // The tone before the flattening: the background is not the picture's.
    VImage image = applyTone(source.decode(shrink), tone);
    if (image.has_alpha()) image = image.flatten(VImage::option()->set("background", components(background)));
    image = resample(image, place, framing.resample).extract_area(x0 - place.x, y0 - place.y, x1 - x0, y1 - y0);
    image =
        image.embed(x0, y0, target.width, target.height,
                    VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", components(background)));
    return renderRgba(image);
  } catch (const vips::VError& e) {
    throw Error::about(source.name(), " is damaged or cannot be read: " + imageLibraryError(e));
  }
}

}  // namespace showpic::make
