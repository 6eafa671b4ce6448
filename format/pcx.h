// Reading PCX pictures, an input format of `showpic make`: 256-colour
// (8 bits, one plane, palette at the end of the file), two-colour, and
// 16-colour (1 bit in 4 planes) pictures, and the other indexed layouts of
// at most 8 bits a pixel. Hostile files give a PcxError, never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

#include "format/picture.h"

namespace showpic::format {

class PcxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PcxPicture {
  IndexedImage image;
  Palette palette{};
  int bitsPerPixel = 0;  // bits per pixel over all planes: 1, 2, 4 or 8 values
};

PcxPicture readPcx(std::span<const uint8_t> file);

}  // namespace showpic::format
