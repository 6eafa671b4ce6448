// Making a self-displaying picture: the viewer image with the picture
// header and palette filled in, the stack area, the picture data, and the
// executable header in front.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/picture.h"

namespace showpic::format {

// Checks that `viewerImage` can take a picture: long enough to hold the
// header and palette, starting with a near jump past them, small enough
// that its data offset and first row fit the viewer's 64 KB window.
// Throws FormatError.
void validateViewerImage(std::span<const uint8_t> viewerImage);

// The whole .EXE file. From `header` it takes width, height, bytesPerLine,
// bitsPerPixel and encoding (raw or run-length); signature, version, data
// offset, reserved bytes and creator text are written as this maker writes
// them. Palette entries beyond 2^bitsPerPixel are stored as zero. The data
// must hold exactly `height` rows (for run-length data: codes that complete
// every line, each row within the row size limit). Throws FormatError.
std::vector<uint8_t> compose(std::span<const uint8_t> viewerImage, const PictureHeader& header, const Palette& palette,
                             std::span<const uint8_t> data);

// Low-level writers over a load image (file offset 64 onwards), writing
// every field exactly as given: for tests that need headers no maker
// would write.
void writeHeaderFields(std::span<uint8_t> loadImage, const PictureHeader& header);
void writePalette(std::span<uint8_t> loadImage, const Palette& palette);

}  // namespace showpic::format
