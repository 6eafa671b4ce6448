// Small generated inputs for the format tests: viewer images of any length,
// little-endian reads done by the test itself, ready-made pictures, and
// PCX files as common writers make them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/codec.h"
#include "format/compose.h"
#include "format/picture.h"
#include "format/run_length.h"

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

// Writes a PCX file the way common writers do: every scan line (plane line)
// run-length coded by itself, the 256-colour palette at the end.
inline std::vector<uint8_t> pcxFile(const IndexedImage& image, int bitsPerPlane, int planes, const Palette& palette) {
  std::vector<uint8_t> f(128, 0);
  f[0] = 0x0A;
  f[1] = 5;
  f[2] = 1;
  f[3] = static_cast<uint8_t>(bitsPerPlane);
  putLe16(f, 8, static_cast<unsigned>(image.width - 1));
  putLe16(f, 10, static_cast<unsigned>(image.height - 1));
  for (int i = 0; i < 16; ++i) {
    f[16 + 3 * i] = palette[i].r;
    f[17 + 3 * i] = palette[i].g;
    f[18 + 3 * i] = palette[i].b;
  }
  f[65] = static_cast<uint8_t>(planes);
  unsigned bytesPerLine = (static_cast<unsigned>(image.width * bitsPerPlane) + 15) / 16 * 2;  // even, as PCX wants
  putLe16(f, 66, bytesPerLine);
  for (int y = 0; y < image.height; ++y)
    for (int p = 0; p < planes; ++p) {
      std::vector<uint8_t> line(bytesPerLine, 0);
      for (int x = 0; x < image.width; ++x) {
        unsigned sample = image.at(x, y) >> (p * bitsPerPlane) & ((1u << bitsPerPlane) - 1);
        size_t bit = static_cast<size_t>(x * bitsPerPlane);
        line[bit / 8] = static_cast<uint8_t>(line[bit / 8] | sample << (8 - bitsPerPlane - bit % 8));
      }
      appendEncodedLine(line, f);
    }
  if (bitsPerPlane == 8) {
    f.push_back(0x0C);
    for (const Rgb& c : palette) f.insert(f.end(), {c.r, c.g, c.b});
  }
  return f;
}

}  // namespace showpic::format::testing
