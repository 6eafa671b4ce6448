// Writing a rendered screen as a PNG file.
#pragma once

#include <string>

#include "pcsim/video/card.h"

namespace pcsim::video {

// The image stretched vertically to a 4:3 picture of the same width, as a
// monitor shows every mode (nearest scan line, no smoothing): 640x350
// becomes 640x480, 320x200 becomes 320x240, 720x348 becomes 720x540.
Image scaledToFourThree(const Image& image);

// Writes an 8-bit RGB PNG. The file appears complete or not at all: the
// data goes to a temporary file beside it that is renamed at the end.
// Throws std::runtime_error naming the file when anything fails.
void writePng(const Image& image, const std::string& path, bool fourThree = false);

}  // namespace pcsim::video
