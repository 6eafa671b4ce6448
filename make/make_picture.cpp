#include "make/make_picture.h"

#include "make/error.h"

namespace showpic::make {

Tone toneFor(const MakeOptions& options) {
  // The two-colour tone is for areas of dots; a threshold makes none.
  const bool dots = options.target.colours == ColourSpace::Monochrome && options.dither != Dither::None;
  return {options.brightness, options.contrast, options.gamma.value_or(dots ? DefaultMonochromeGamma : 1.0)};
}

FitRequest fitRequestOf(const MakeOptions& options) {
  return {options.target,
          {options.fit, options.resample, options.sourceAspect},
          displayedColour(options.target, options.background),
          toneFor(options)};
}

namespace {

MadePicture madeFrom(RgbaImage fitted, const Placement& placement, const MakeOptions& options) {
  const Target& target = options.target;
  const int colours = options.colours == 0 ? target.maxColours() : options.colours;
  MadePicture made;
  made.placement = placement;
  const Rgb background = fitRequestOf(options).background;
  ReducedPicture picture = reduceColours(fitted, target, colours, options.dither, options.quantiserThreads, background);
  // Where the screen is larger than the picture the display shows value 0:
  // the bars' colour first, then the order that makes the data smallest.
  putNearestColourFirst(picture, background);
  orderPaletteForRunLength(picture);
  made.file = composePictureFile(picture, options.encoding, options.viewer);
  return made;
}

template <class Make>
MadePicture namingErrors(const std::string& name, const Make& make) {
  try {
    return make();
  } catch (const Error& e) {
    // Colour reduction and storing see pixels, not the image they came
    // from: the error is about this source all the same, and says so (in
    // a batch, the one line that reports it must name the image).
    if (!e.file().empty() || name.empty()) throw;
    throw Error::about(name, std::string(": ") + e.what());
  }
}

}  // namespace

MadePicture makePicture(const ImageSource& source, const MakeOptions& options) {
  return namingErrors(source.name(), [&] {
    const FitRequest fit = fitRequestOf(options);
    return madeFrom(fitImage(source, fit.target, fit.framing, fit.background, fit.tone),
                    placeImage(source.width(), source.height(), fit.target, fit.framing), options);
  });
}

MadePicture makePicture(RgbaImage fitted, const Placement& placement, const std::string& name,
                        const MakeOptions& options) {
  return namingErrors(name, [&] { return madeFrom(std::move(fitted), placement, options); });
}

}  // namespace showpic::make
