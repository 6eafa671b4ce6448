// Fitting a source image to the display: scale it so that it keeps its
// shape on the screen, then fill or crop to the display's size.
#pragma once

#include <string_view>

#include "make/image.h"
#include "make/load.h"
#include "make/target.h"
#include "make/tone.h"

namespace showpic::make {

enum class Fit {
  Contain,  // the whole image, with bars of the background colour
  Cover,    // the whole screen, cropping the image's overhang
  Stretch,  // the image's shape is given up to fill the screen exactly
};

enum class Resample {
  Smooth,   // Lanczos in linear light: photos and drawings
  Nearest,  // each target pixel a copy of one source pixel: pixel art, icons
};

// The shape the source has on its own screen.
struct SourceAspect {
  enum class Kind {
    // Square pixels, but an image of exactly the target's size was made
    // for that mode (a 320x200 picture of the DOS era) and has its pixels.
    Usual,
    Square,  // square pixels, whatever the size
    Frame,   // the whole image is `frame` wide for each unit of height
  };
  Kind kind = Kind::Usual;
  double frame = 0;
};

// "square", or "W:H" for the whole frame (4:3, 16:10, 1.85:1). Throws
// Error naming the text otherwise.
SourceAspect parseSourceAspect(std::string_view text);

// How the source is put on the target's screen. A fit alone is a framing
// of the usual shape and smooth resampling.
struct Framing {
  Framing(Fit how = Fit::Contain, Resample resampling = Resample::Smooth, SourceAspect shape = {})
      : fit(how), resample(resampling), aspect(shape) {}
  Fit fit;
  Resample resample;
  SourceAspect aspect;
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

// The target's pixels are `pixelAspect` wide for each unit of height and
// the source's as its aspect says, so the scaled image is as wide as its
// shape on the screen demands rather than as wide as its pixel count.
// With nearest resampling an enlarged image is scaled by whole numbers, each
// source pixel a block of equal target pixels, where blocks of a whole
// number of pixels keep its shape within 5%.
Placement placeImage(int sourceWidth, int sourceHeight, const Target& target, const Framing& framing);

// The source in `tone` where it is drawn, flattened onto `background` where
// it is transparent, resampled to its placement (smoothly in linear light,
// or to the nearest source pixel, which keeps its colours exactly) and put
// on a target-sized canvas of `background`. An image that already has the
// placement's size is copied pixel for pixel. Only the visible part is
// computed, so a covered image of an extreme shape never needs its full
// scaled size. Throws Error.
RgbaImage fitImage(const ImageSource& source, const Target& target, const Framing& framing, Rgb background,
                   const Tone& tone = {});

}  // namespace showpic::make
