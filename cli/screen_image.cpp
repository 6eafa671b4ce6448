#include "cli/screen_image.h"

#include "display/screen.h"
#include "format/png.h"

namespace showpic::cli {

std::vector<uint8_t> screenPng(const pcsim::Image& screen, bool fourThree) {
  format::RgbImage image = toRgbImage(screen);
  if (fourThree) image = display::scaledToFourThree(image);
  return format::encodeRgbPng(image);
}

}  // namespace showpic::cli
