// The whole way from a source image to a self-displaying picture file, in
// one call: fit (in the picture's tone), colour reduction, palette order,
// composition.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "make/fit.h"
#include "make/load.h"
#include "make/load_contained.h"
#include "make/picture_file.h"
#include "make/quantise.h"
#include "make/target.h"
#include "make/tone.h"

namespace showpic::make {

struct MakeOptions {
  Target target;
  Fit fit = Fit::Contain;
  Resample resample = Resample::Smooth;
  SourceAspect sourceAspect{};
  Rgb background{};  // the bars, transparent areas, and palette entry 0
  int colours = 0;   // 0: all the target shows
  Dither dither = Dither::FloydSteinberg;
  // Brightness, contrast, gamma. Without a gamma, dithered two-colour
  // pictures get DefaultMonochromeGamma and the others 1.
  double brightness = 0, contrast = 0;
  std::optional<double> gamma;
  format::EncodingChoice encoding = format::EncodingChoice::Smaller;
  std::span<const std::uint8_t> viewer;  // the DOS program put in front
  int quantiserThreads = DefaultQuantiserThreads;
};

struct MadePicture {
  PictureFile file;
  Placement placement;  // where the source landed on the target
};

// The tone a picture for `target` gets from `options`.
Tone toneFor(const MakeOptions& options);

// How `options` ask the source to be fitted: its framing, its tone, and
// bars and transparent areas in the colour the display shows nearest to
// the background, so that no dithering reaches them.
FitRequest fitRequestOf(const MakeOptions& options);

// Throws Error for options the target cannot take and for an image that
// cannot be decoded or stored; its file() is the source's name.
MadePicture makePicture(const ImageSource& source, const MakeOptions& options);
// The same from an image already fitted to the target as fitRequestOf
// asks (`fitted`, placed at `placement`), as a contained decoder hands it
// back; `name` is the source's, for errors.
MadePicture makePicture(RgbaImage fitted, const Placement& placement, const std::string& name,
                        const MakeOptions& options);

}  // namespace showpic::make
