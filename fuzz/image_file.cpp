// Fuzz target: any image file `make` loads. A file is either refused with
// make's Error or gives an RGBA image within the size limit whose buffer
// holds exactly its pixels.
#include "fuzz/check.h"
#include "fuzz/targets.h"
#include "make/error.h"
#include "make/load.h"

namespace showpic::fuzz {

void imageFile(std::span<const std::uint8_t> input) {
  make::RgbaImage image;
  try {
    image = make::decodeImage(input, "input");
  } catch (const make::Error&) {
    return;
  }
  check(image.width >= 1 && image.height >= 1, "a loaded image has pixels");
  std::uint64_t pixels = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
  check(pixels <= make::MaxSourcePixels, "a loaded image is within the size limit");
  check(image.pixels.size() == pixels * make::RgbaImage::Channels, "the RGBA buffer holds exactly the pixels");
}

}  // namespace showpic::fuzz
