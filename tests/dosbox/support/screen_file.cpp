#include "screen_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "files/output_file.h"
#include "format/png.h"

namespace showpic::dosbox {

RgbImage loadScreen(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return format::decodePng(bytes).rgb;
  } catch (const format::PngError& e) {
    throw std::runtime_error("bad PNG " + file.string() + ": " + e.what());
  }
}

void saveScreen(const RgbImage& image, const std::filesystem::path& file) {
  std::vector<uint8_t> png;
  try {
    png = format::encodeRgbPng(image);
  } catch (const format::PngError& e) {
    throw std::runtime_error("cannot write PNG " + file.string() + ": " + e.what());
  }
  files::writeFileAtomically(file, png, true);  // its errors name the file
}

}  // namespace showpic::dosbox
