// PNG files: pictures out as indexed PNGs with their palette or as RGB
// screens, and any PNG back in (extracted pictures, screenshots of the
// simulated PC and of DOSBox). Bytes in memory only: files are written by
// the one atomic file writer, files::writeFileAtomically.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/picture.h"

namespace showpic::format {

// A PNG that cannot be written or read: bad arguments, a file that is no
// PNG, a damaged or truncated one, one larger than the limits below.
// Bytes only, so the file is left for the caller to name.
class PngError : public FileError {
 public:
  using FileError::FileError;
};

// The largest PNG the decoder takes, so that a hostile header cannot make
// it allocate without bound: a side, and the pixels in all.
inline constexpr int MaxPngSide = 16384;
inline constexpr std::uint64_t MaxPngPixels = std::uint64_t{1} << 25;

// An indexed PNG of 1, 2, 4 or 8 bits a pixel holding `palette`
// (2^bitDepth entries at most). Pixel values must index the palette.
std::vector<uint8_t> encodeIndexedPng(const IndexedImage& image, std::span<const Rgb> palette, int bitDepth);

// An 8-bit RGB PNG of at least one pixel.
std::vector<uint8_t> encodeRgbPng(const RgbImage& image);

struct DecodedPng {
  int bitDepth = 0;          // bits a sample as stored: 1, 2, 4, 8 or 16
  bool indexed = false;      // stored as palette indices
  std::vector<Rgb> palette;  // indexed: the stored entries, in order
  IndexedImage indices;      // indexed: one palette index a pixel
  // Always: the colours, 8 bits a component (16-bit samples keep their
  // high byte, grey becomes three equal components, alpha is dropped).
  RgbImage rgb;
};

// Reads any PNG: grey, indexed, RGB, with or without alpha, 1 to 16 bits,
// interlaced or not. Throws PngError saying what is wrong.
DecodedPng decodePng(std::span<const uint8_t> bytes);

}  // namespace showpic::format
