#include "make/make_picture.h"

#include "make/error.h"

namespace showpic::make {

Tone toneFor(const MakeOptions& options) {
  const bool twoColours = options.target.colours == ColourSpace::Monochrome;
  return {options.brightness, options.contrast, options.gamma.value_or(twoColours ? DefaultMonochromeGamma : 1.0)};
}

namespace {

MadePicture madeFrom(const ImageSource& source, const MakeOptions& options) {
  const Target& target = options.target;
  const int colours = options.colours == 0 ? target.maxColours() : options.colours;
  MadePicture made;
  made.placement = placeImage(source.width(), source.height(), target, options.fit);
  RgbaImage fitted = fitImage(source, target, options.fit, options.background);
  applyTone(fitted, toneFor(options));
  ReducedPicture picture = reduceColours(fitted, target, colours, options.dither, options.quantiserThreads);
  // Where the screen is larger than the picture the display shows value 0:
  // the bars' colour first, then the order that makes the data smallest.
  putNearestColourFirst(picture, options.background);
  orderPaletteForRunLength(picture);
  made.file = composePictureFile(picture, options.encoding, options.viewer);
  return made;
}

}  // namespace

MadePicture makePicture(const ImageSource& source, const MakeOptions& options) {
  try {
    return madeFrom(source, options);
  } catch (const Error& e) {
    // Colour reduction and storing see pixels, not the image they came
    // from: the error is about this source all the same, and says so (in
    // a batch, the one line that reports it must name the image).
    if (!e.file().empty() || source.name().empty()) throw;
    throw Error::about(source.name(), std::string(": ") + e.what());
  }
}

}  // namespace showpic::make
