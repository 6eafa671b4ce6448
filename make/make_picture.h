// The whole way from a source image to a self-displaying picture file, in
// one call: fit, tone, colour reduction, palette order, composition.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "make/fit.h"
#include "make/load.h"
#include "make/picture_file.h"
#include "make/quantise.h"
#include "make/target.h"
#include "make/tone.h"

namespace showpic::make {

struct MakeOptions {
  Target target;
  Fit fit = Fit::Contain;
  Rgb background{};  // the bars, transparent areas, and palette entry 0
  int colours = 0;   // 0: all the target shows
  Dither dither = Dither::FloydSteinberg;
  // Brightness, contrast, gamma. Without a gamma, two-colour targets get
  // DefaultMonochromeGamma and the others 1.
  double brightness = 0, contrast = 0;
  std::optional<double> gamma;
  Encoding encoding = Encoding::Auto;
  std::span<const std::uint8_t> viewer;  // the DOS program put in front
  int quantiserThreads = DefaultQuantiserThreads;
};

struct MadePicture {
  PictureFile file;
  Placement placement;  // where the source landed on the target
};

// The tone a picture for `target` gets from `options`.
Tone toneFor(const MakeOptions& options);

// Throws Error for options the target cannot take and for an image that
// cannot be decoded or stored; its file() is the source's name.
MadePicture makePicture(const ImageSource& source, const MakeOptions& options);
// The same from an image already fitted to the target (`fitted`, placed
// at `placement`), as a contained decoder hands it back; `name` is the
// source's, for errors.
MadePicture makePicture(RgbaImage fitted, const Placement& placement, const std::string& name,
                        const MakeOptions& options);

}  // namespace showpic::make
