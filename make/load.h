// Reading the source image.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "make/image.h"

namespace showpic::make {

// Largest source image accepted, in pixels: 2^27 (e.g. 16384 x 8192), which
// takes 512 MB as decoded RGBA. The dimensions are checked from the file's
// header before anything is decoded, so a file that claims a huge size is
// refused without trying to allocate it.
inline constexpr std::uint64_t MaxSourcePixels = std::uint64_t{1} << 27;

// Decodes PNG, JPEG, BMP, GIF (first frame), TGA, PNM and PCX (told apart by
// its first bytes; the format library reads it). `name` is used in
// error messages only. Throws Error for anything it cannot decode, for an
// image of no pixels and for one above MaxSourcePixels.
RgbaImage decodeImage(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads the file and decodes it; throws Error if it cannot be read.
RgbaImage loadImage(const std::string& path);

}  // namespace showpic::make
