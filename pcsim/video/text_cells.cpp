#include "pcsim/video/text_cells.h"

namespace pcsim::video {

Image blankImage(int width, int height, Rgb colour) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, colour);
  return image;
}

}  // namespace pcsim::video
