// The simulated PC's screen as the host library's image, for everything
// that writes it as PNG or compares it with a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "format/picture.h"
#include "pcsim/video/card.h"

namespace showpic::cli {

inline format::RgbImage toRgbImage(const pcsim::Image& screen) {
  format::RgbImage image(screen.width, screen.height);
  for (size_t i = 0; i < screen.pixels.size(); ++i)
    image.pixels[i] = {screen.pixels[i].r, screen.pixels[i].g, screen.pixels[i].b};
  return image;
}

// The screen as PNG (`run --screenshot`, `--at`), stretched to 4:3 as a
// monitor shows it with fourThree.
std::vector<uint8_t> screenPng(const pcsim::Image& screen, bool fourThree);

}  // namespace showpic::cli
