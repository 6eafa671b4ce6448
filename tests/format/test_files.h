// Small generated inputs for the format tests: viewer images of any length,
// little-endian reads done by the test itself, and ready-made pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/codec.h"
#include "format/compose.h"
#include "format/picture.h"

namespace showpic::format::testing {

// A stand-in viewer image of `length` bytes: a near jump to 0x336 over the
// header and palette, then code-like filler that is never zero.
inline std::vector<uint8_t> syntheticViewer(size_t length) {
  std::vector<uint8_t> v(length, 0);
  v[0] = 0xE9;
  v[1] = 0x33;  // 0x336 - 3
  v[2] = 0x03;
  for (size_t i = 0x336; i < length; ++i) v[i] = static_cast<uint8_t>(0x90 + i % 7);
  return v;
}

inline unsigned le16(std::span<const uint8_t> b, size_t offset) {
  return static_cast<unsigned>(b[offset] | b[offset + 1] << 8);
}

inline void putLe16(std::vector<uint8_t>& b, size_t offset, unsigned value) {
  b[offset] = static_cast<uint8_t>(value);
  b[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// A picture whose pixel values make a pattern that differs in every row
// and column, within the values `bits` can hold.
inline IndexedImage patternImage(int width, int height, int bits) {
  IndexedImage image(width, height);
  unsigned mask = (1u << bits) - 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<uint8_t>((x / 3 + y * 5 + (x * y) % 7) & mask);
  return image;
}

inline Palette rampPalette() {
  Palette p{};
  for (unsigned i = 0; i < p.size(); ++i)
    p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
  return p;
}

inline std::vector<uint8_t> composedFile(const IndexedImage& image, int bits, EncodingChoice encoding,
                                         size_t viewerLength = 0x267E) {
  EncodedPicture e = encodePicture(image, bits, encoding);
  return compose(syntheticViewer(viewerLength), e.header, rampPalette(), e.data);
}

}  // namespace showpic::format::testing
