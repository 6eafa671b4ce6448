// Screens as PNG files: DOSBox's screenshots in, expected and actual
// screens of a failed comparison out.
#pragma once

#include <filesystem>

#include "format/picture.h"

namespace showpic::dosbox {

using format::Rgb;
using format::RgbImage;

// Reads any PNG (grey, indexed, RGB, with or without alpha, 8 or 16 bits)
// as 8-bit RGB; alpha is dropped. Throws std::runtime_error naming the file.
RgbImage loadScreen(const std::filesystem::path& file);
// Writes an 8-bit RGB PNG, replacing the file. Throws std::runtime_error
// naming the file.
void saveScreen(const RgbImage& image, const std::filesystem::path& file);

}  // namespace showpic::dosbox
