#include "make/picture_file.h"

#include "format/compose.h"
#include "make/error.h"

namespace showpic::make {
PictureFile composePictureFile(const ReducedPicture& picture, format::EncodingChoice encoding,
                               std::span<const std::uint8_t> viewerImage) {
  PictureFile file;
  for (std::size_t i = 0; i < picture.palette.size(); ++i) file.palette[i] = picture.palette[i];
  try {
    format::EncodedPicture encoded = format::encodePicture(picture, picture.bitsPerPixel, encoding);
    file.header = encoded.header;
    file.dataBytes = encoded.data.size();
    file.bytes = format::compose(viewerImage, encoded.header, file.palette, encoded.data);
  } catch (const format::FormatError& e) {
    throw Error(std::string("cannot store the picture: ") + e.what());
  }
  return file;
}

}  // namespace showpic::make
