// PNG encoding of pictures for `extract`: indexed with the picture's own
// palette, or RGB for a screen as an adapter shows it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/picture.h"

namespace showpic::cli {

// An indexed PNG of 1, 2, 4 or 8 bits a pixel holding `palette`
// (2^bitDepth entries at most). Pixel values must index the palette.
std::vector<uint8_t> encodeIndexedPng(const format::IndexedImage& image, std::span<const format::Rgb> palette,
                                      int bitDepth);

// An 8-bit RGB PNG.
std::vector<uint8_t> encodeRgbPng(const format::RgbImage& image);

}  // namespace showpic::cli
