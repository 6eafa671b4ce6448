// Fuzz target: a PCX file as `make` reads it. A file is either refused
// with a PcxError or gives a picture of the size it claims whose pixel
// values fit its depth.
#include <algorithm>

#include "format/pcx.h"
#include "fuzz/check.h"
#include "fuzz/targets.h"

namespace showpic::fuzz {

void pcxFile(std::span<const std::uint8_t> input) {
  format::PcxPicture pcx;
  try {
    pcx = format::readPcx(input);
  } catch (const format::PcxError&) {
    return;
  }
  const format::IndexedImage& image = pcx.image;
  check(image.width >= 1 && image.height >= 1 &&
            image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height),
        "a PCX picture has pixels, as many as its size says");
  check(pcx.bitsPerPixel >= 1 && pcx.bitsPerPixel <= 8, "a PCX picture has 1 to 8 bits a pixel");
  unsigned limit = 1u << pcx.bitsPerPixel;
  check(std::all_of(image.pixels.begin(), image.pixels.end(), [&](std::uint8_t v) { return v < limit; }),
        "PCX pixel values fit the depth");
}

}  // namespace showpic::fuzz
