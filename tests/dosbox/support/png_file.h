// Screens as PNG files: DOSBox's screenshots in, expected and actual
// screens of a failed comparison out.
#pragma once

#include <filesystem>
#include <string>

#include "format/picture.h"

namespace showpic::dosbox {

using format::Rgb;
using format::RgbImage;

// Reads any PNG (grey, indexed, RGB, with or without alpha, 8 or 16 bits)
// as 8-bit RGB; alpha is dropped. Throws std::runtime_error naming the file.
RgbImage loadPng(const std::filesystem::path& file);
// Writes an 8-bit RGB PNG. Throws std::runtime_error naming the file.
void savePng(const RgbImage& image, const std::filesystem::path& file);

// "(r,g,b)"
std::string describe(Rgb c);

}  // namespace showpic::dosbox
