#include "make/fit.h"

#include <algorithm>
#include <cmath>

#include "make/error.h"

namespace showpic::make {
namespace {

using vips::VImage;

int roundedAtLeastOne(double v) { return std::max(1, static_cast<int>(std::lround(v))); }

std::vector<double> components(Rgb c) {
  return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// The image at exactly `place`'s size. Filtering in linear light keeps fine
// detail from going darker or lighter than it looks.
VImage resample(VImage image, const Placement& place) {
  if (image.width() == place.width && image.height() == place.height) return image;
  VImage linear = image.colourspace(VIPS_INTERPRETATION_scRGB);
  linear = linear.resize(static_cast<double>(place.width) / image.width(),
                         VImage::option()
                             ->set("vscale", static_cast<double>(place.height) / image.height())
                             ->set("kernel", VIPS_KERNEL_LANCZOS3));
  // The resampler rounds its output size; a pixel more or less at the far
  // edges is a copy of its neighbour or cut off.
  if (linear.width() != place.width || linear.height() != place.height)
    linear = linear.embed(0, 0, place.width, place.height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
  return linear.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
}

}  // namespace

Placement placeImage(int sourceWidth, int sourceHeight, const Target& target, Fit fit) {
  if (fit == Fit::Stretch || (sourceWidth == target.width && sourceHeight == target.height))
    return {target.width, target.height, 0, 0};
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

RgbaImage fitImage(const ImageSource& source, const Target& target, Fit fit, Rgb background) {
  const Placement place = placeImage(source.width(), source.height(), target, fit);
  // The overlap of the scaled image and the canvas.
  const int x0 = std::max(0, place.x), x1 = std::min(target.width, place.x + place.width);
  const int y0 = std::max(0, place.y), y1 = std::min(target.height, place.y + place.height);
  const double shrink =
      std::min(static_cast<double>(source.width()) / place.width, static_cast<double>(source.height()) / place.height);
  try {
    VImage image = source.decode(shrink);
    if (image.has_alpha()) image = image.flatten(VImage::option()->set("background", components(background)));
    image = resample(image, place).extract_area(x0 - place.x, y0 - place.y, x1 - x0, y1 - y0);
    image =
        image.embed(x0, y0, target.width, target.height,
                    VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", components(background)));
    return renderRgba(image);
  } catch (const vips::VError& e) {
    throw Error::about(source.name(), " is damaged or cannot be read: " + imageLibraryError(e));
  }
}

}  // namespace showpic::make
