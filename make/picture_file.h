// From a reduced picture to the bytes of a self-displaying picture file:
// pack and encode the rows, fill in the header and palette, put the viewer
// in front.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/codec.h"
#include "format/picture.h"
#include "make/image.h"

namespace showpic::make {

struct PictureFile {
  format::PictureHeader header;
  format::Palette palette{};
  std::size_t dataBytes = 0;        // the picture data behind the viewer
  std::vector<std::uint8_t> bytes;  // the whole .EXE
};

// Throws Error when the picture cannot be stored as asked (a run-length
// row over the viewer's row limit, say). EncodingChoice::Smaller stores
// run-length when that is smaller and every row fits, else raw.
PictureFile composePictureFile(const ReducedPicture& picture, format::EncodingChoice encoding,
                               std::span<const std::uint8_t> viewerImage);

}  // namespace showpic::make
