// Fitting a source image to the display: scale it so that it keeps its
// shape on the screen, then fill or crop to the display's size.
#pragma once

#include "make/image.h"
#include "make/load.h"
#include "make/target.h"

namespace showpic::make {

enum class Fit {
  Contain,  // the whole image, with bars of the background colour
  Cover,    // the whole screen, cropping the image's overhang
  Stretch,  // the image's shape is given up to fill the screen exactly
};

// Where the scaled image lands on the target: its size in target pixels
// and the position of its top-left corner (negative when it is cropped).
struct Placement {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The source's pixels are square; the target's are `pixelAspect` wide for
// each unit of height, so the scaled image is as wide as its shape on the
// screen demands rather than as wide as its pixel count. An image of
// exactly the target's size was made for that mode (a 320x200 picture of
// the DOS era) and fills it pixel for pixel, whatever the fit.
Placement placeImage(int sourceWidth, int sourceHeight, const Target& target, Fit fit);

// The source flattened onto `background` where it is transparent, resampled
// in linear light to its placement and put on a target-sized canvas of
// `background`. An image that already has the placement's size is copied
// pixel for pixel. Only the visible part is computed, so a covered image
// of an extreme shape never needs its full scaled size. Throws Error.
RgbaImage fitImage(const ImageSource& source, const Target& target, Fit fit, Rgb background);

}  // namespace showpic::make
