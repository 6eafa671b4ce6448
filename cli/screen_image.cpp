#include "cli/screen_image.h"

#include "display/screen.h"
#include "format/png.h"

namespace showpic::cli {

std::vector<uint8_t> screenPng(const pcsim::Image& screen, bool fourThree) {
  return format::encodeRgbPng(fourThree ? display::scaledToFourThree(screen) : screen);
}

}  // namespace showpic::cli
