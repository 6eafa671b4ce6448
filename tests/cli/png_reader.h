// Reads the PNG files `showpic` writes, for the tests to check them.
#pragma once

#include <string>
#include <vector>

#include "format/picture.h"

namespace showpic::cli::testing {

struct PngContent {
  int width = 0, height = 0;
  int bitDepth = 0;
  bool indexed = false;
  std::vector<format::Rgb> palette;  // indexed PNGs
  format::IndexedImage indices;      // indexed PNGs: one value a pixel
  format::RgbImage rgb;              // RGB PNGs
};

// Throws std::runtime_error when the file is no PNG.
PngContent readPng(const std::string& path);

}  // namespace showpic::cli::testing
