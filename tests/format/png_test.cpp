#include <gtest/gtest.h>
#include <zlib.h>

#include <vips/vips8>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/png.h"
#include "tests/case_names.h"

namespace showpic::format {
namespace {

using Bytes = std::vector<uint8_t>;

RgbImage colourPattern(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y)};
  return image;
}

// ---- PNG files put together chunk by chunk, so that every kind of file
// the decoder meets, damaged ones included, takes a line to make.

void putBigEndian(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

Bytes chunk(const char* type, const Bytes& data) {
  Bytes out;
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  putBigEndian(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  return out;
}

enum ColourType : uint8_t { Grey = 0, Rgb8 = 2, Indexed = 3, GreyAlpha = 4, RgbAlpha = 6 };

Bytes header(uint32_t width, uint32_t height, uint8_t bitDepth, ColourType type, bool interlaced = false) {
  Bytes data;
  putBigEndian(data, width);
  putBigEndian(data, height);
  data.insert(data.end(), {bitDepth, type, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
  return chunk("IHDR", data);
}

// Scan lines, each already led by its filter byte.
Bytes imageData(const Bytes& scanLines) {
  Bytes packed(compressBound(static_cast<uLong>(scanLines.size())));
  uLongf size = static_cast<uLongf>(packed.size());
  if (compress(packed.data(), &size, scanLines.data(), static_cast<uLong>(scanLines.size())) != Z_OK)
    throw std::runtime_error("zlib failed");
  packed.resize(size);
  return chunk("IDAT", packed);
}

Bytes pngOf(std::initializer_list<Bytes> chunks, bool withEnd = true) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  if (withEnd) {
    const Bytes end = chunk("IEND", {});
    out.insert(out.end(), end.begin(), end.end());
  }
  return out;
}

// Unfiltered scan lines of `rows`, each `rowBytes` of the sample bytes.
Bytes unfiltered(const Bytes& samples, size_t rowBytes) {
  Bytes out;
  for (size_t at = 0; at < samples.size(); at += rowBytes) {
    out.push_back(0);
    out.insert(out.end(), samples.begin() + static_cast<std::ptrdiff_t>(at),
               samples.begin() + static_cast<std::ptrdiff_t>(at + rowBytes));
  }
  return out;
}

// The seven interlace passes of an 8-bit RGB image, each an unfiltered
// sub-image; empty passes have no scan lines at all.
Bytes adam7(const RgbImage& image) {
  constexpr std::array<std::array<int, 4>, 7> Passes = {
      {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
  Bytes out;
  for (const auto& [x0, y0, dx, dy] : Passes) {
    if (x0 >= image.width) continue;
    for (int y = y0; y < image.height; y += dy) {
      out.push_back(0);
      for (int x = x0; x < image.width; x += dx) {
        const Rgb c = image.at(x, y);
        out.insert(out.end(), {c.r, c.g, c.b});
      }
    }
  }
  return out;
}

// ---- Writing, checked also by an independent decoder

// libvips, whose PNG reader is not the libpng that format/png.cpp uses.
RgbImage decodedByVips(const Bytes& png) {
  if (VIPS_INIT("png_test") != 0) throw std::runtime_error("cannot start libvips");
  vips::VImage decoded = vips::VImage::new_from_buffer(png.data(), png.size(), "");
  if (decoded.bands() < 3) decoded = decoded.colourspace(VIPS_INTERPRETATION_sRGB);
  decoded = decoded.extract_band(0, vips::VImage::option()->set("n", 3)).cast(VIPS_FORMAT_UCHAR);
  RgbImage image(decoded.width(), decoded.height());
  size_t size = 0;
  void* memory = decoded.write_to_memory(&size);
  std::memcpy(image.pixels.data(), memory, std::min(size, image.pixels.size() * sizeof(Rgb)));
  g_free(memory);
  return image;
}

TEST(Png, RgbImagesComeBackPixelForPixel) {
  const RgbImage image = colourPattern(64, 40);
  const Bytes png = encodeRgbPng(image);

  const DecodedPng back = decodePng(png);
  EXPECT_FALSE(back.indexed);
  EXPECT_EQ(back.bitDepth, 8);
  EXPECT_EQ(back.rgb, image);
  EXPECT_EQ(decodedByVips(png), image);
}

struct IndexedCase {
  int bitDepth;
  int entries;
  int width;
};

class IndexedPngs : public ::testing::TestWithParam<IndexedCase> {};

TEST_P(IndexedPngs, KeepIndicesPaletteAndDepth) {
  const IndexedCase c = GetParam();
  IndexedImage image(c.width, 5);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.at(x, y) = static_cast<uint8_t>((x * 7 + y) % c.entries);
  std::vector<Rgb> palette;
  for (int i = 0; i < c.entries; ++i)
    palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)});

  const Bytes png = encodeIndexedPng(image, palette, c.bitDepth);
  const DecodedPng back = decodePng(png);
  ASSERT_TRUE(back.indexed);
  EXPECT_EQ(back.bitDepth, c.bitDepth);
  EXPECT_EQ(back.palette, palette);
  EXPECT_EQ(back.indices, image);
  ASSERT_EQ(back.rgb.width, image.width);
  ASSERT_EQ(back.rgb.height, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) EXPECT_EQ(back.rgb.at(x, y), palette[image.at(x, y)]) << x << "," << y;
  EXPECT_EQ(decodedByVips(png), back.rgb);
}

// Odd widths put the last pixels of a row into a part-filled byte.
INSTANTIATE_TEST_SUITE_P(Depths, IndexedPngs,
                         ::testing::Values(IndexedCase{1, 2, 13}, IndexedCase{2, 4, 7}, IndexedCase{2, 3, 9},
                                           IndexedCase{4, 16, 11}, IndexedCase{8, 256, 17}, IndexedCase{8, 5, 3}),
                         [](const auto& testCase) {
                           return "Bits" + std::to_string(testCase.param.bitDepth) + "Entries" +
                                  std::to_string(testCase.param.entries) + "Width" +
                                  std::to_string(testCase.param.width);
                         });

struct EncodeErrorCase {
  const char* name;
  IndexedImage image;
  int paletteEntries;
  int bitDepth;
  const char* message;
  friend void PrintTo(const EncodeErrorCase& c, std::ostream* os) { *os << c.name; }
};

class IndexedEncodeErrors : public ::testing::TestWithParam<EncodeErrorCase> {};

TEST_P(IndexedEncodeErrors, AreRefusedWithTheReason) {
  const EncodeErrorCase& c = GetParam();
  const std::vector<Rgb> palette(static_cast<size_t>(c.paletteEntries));
  try {
    encodeIndexedPng(c.image, palette, c.bitDepth);
    FAIL() << "encoded";
  } catch (const PngError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

IndexedImage withPixel(int width, int height, uint8_t value) {
  IndexedImage image(width, height);
  image.at(width - 1, height - 1) = value;
  return image;
}

IndexedImage inconsistent() {
  IndexedImage image(4, 4);
  image.pixels.resize(3);
  return image;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexedEncodeErrors,
    ::testing::Values(EncodeErrorCase{"ThreeBits", IndexedImage(2, 2), 8, 3, "1, 2, 4 or 8 bits a pixel, not 3"},
                      EncodeErrorCase{"PaletteTooLarge", IndexedImage(2, 2), 17, 4, "17 entries does not fit 4 bits"},
                      EncodeErrorCase{"NoPalette", IndexedImage(2, 2), 0, 8, "0 entries"},
                      EncodeErrorCase{"ValueOutsideThePalette", withPixel(3, 2, 3), 3, 2,
                                      "pixel value 3 is outside the palette"},
                      EncodeErrorCase{"NoPixels", IndexedImage(0, 4), 2, 1, "at least one pixel, not 0x4"},
                      EncodeErrorCase{"PixelsDoNotMatchTheSize", inconsistent(), 2, 1, "holds 3 pixels, not 4x4"}),
    test_cases::ByName());

TEST(Png, AnRgbImageWithoutPixelsIsRefused) {
  EXPECT_THROW(encodeRgbPng(RgbImage{}), PngError);
  EXPECT_THROW(encodeRgbPng(RgbImage(5, 0)), PngError);
}

// ---- Reading every kind of PNG

struct DecodeCase {
  const char* name;
  Bytes png;
  int bitDepth;
  RgbImage expected;
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesEightBitRgb) {
  const DecodeCase& c = GetParam();
  const DecodedPng png = decodePng(c.png);
  EXPECT_EQ(png.bitDepth, c.bitDepth);
  EXPECT_EQ(png.rgb, c.expected);
}

RgbImage row(std::initializer_list<Rgb> colours) {
  RgbImage image(static_cast<int>(colours.size()), 1);
  std::copy(colours.begin(), colours.end(), image.pixels.begin());
  return image;
}

std::vector<DecodeCase> decodeCases() {
  const RgbImage interlaced = colourPattern(5, 5);
  return {
      {"Grey8", pngOf({header(3, 1, 8, Grey), imageData({0, 0, 0x80, 0xFF})}), 8,
       row({{0, 0, 0}, {0x80, 0x80, 0x80}, {0xFF, 0xFF, 0xFF}})},
      // Samples of 16 bits keep their high byte.
      {"Grey16", pngOf({header(2, 1, 16, Grey), imageData({0, 0x12, 0x34, 0xFE, 0xDC})}), 16,
       row({{0x12, 0x12, 0x12}, {0xFE, 0xFE, 0xFE}})},
      {"Grey1", pngOf({header(10, 1, 1, Grey), imageData({0, 0b10100000, 0b01000000})}), 1,
       row({{255, 255, 255},
            {0, 0, 0},
            {255, 255, 255},
            {0, 0, 0},
            {0, 0, 0},
            {0, 0, 0},
            {0, 0, 0},
            {0, 0, 0},
            {0, 0, 0},
            {255, 255, 255}})},
      // Alpha is dropped, whatever it says.
      {"GreyAlpha8", pngOf({header(2, 1, 8, GreyAlpha), imageData({0, 0x40, 0x00, 0xC0, 0xFF})}), 8,
       row({{0x40, 0x40, 0x40}, {0xC0, 0xC0, 0xC0}})},
      {"RgbAlpha8", pngOf({header(2, 1, 8, RgbAlpha), imageData({0, 1, 2, 3, 0, 250, 251, 252, 128})}), 8,
       row({{1, 2, 3}, {250, 251, 252}})},
      {"Rgb16",
       pngOf({header(1, 2, 16, Rgb8),
              imageData(unfiltered({0xA1, 0, 0xB2, 0, 0xC3, 0, 0x01, 0xFF, 0x02, 0xFF, 0x03, 0xFF}, 6))}),
       16,
       [] {
         RgbImage image(1, 2);
         image.at(0, 0) = {0xA1, 0xB2, 0xC3};
         image.at(0, 1) = {0x01, 0x02, 0x03};
         return image;
       }()},
      {"Interlaced", pngOf({header(5, 5, 8, Rgb8, true), imageData(adam7(interlaced))}), 8, interlaced},
      // A transparent palette entry still shows its colour.
      {"IndexedWithTransparency",
       pngOf({header(2, 1, 4, Indexed), chunk("PLTE", {10, 20, 30, 40, 50, 60}), chunk("tRNS", {0}),
              imageData({0, 0x10})}),
       4, row({{40, 50, 60}, {10, 20, 30}})},
      // Text, a gamma and compressed text that does not inflate change
      // nothing: only the critical chunks make the picture.
      {"AncillaryChunks",
       pngOf({header(2, 1, 8, Grey), chunk("tEXt", {'k', 'e', 'y', 0, 'v'}), chunk("gAMA", {0, 0, 0xB1, 0x8F}),
              chunk("zTXt", {'k', 0, 0, 0xDE, 0xAD, 0xBE, 0xEF}), imageData({0, 7, 9})}),
       8, row({{7, 7, 7}, {9, 9, 9}})},
  };
}

INSTANTIATE_TEST_SUITE_P(Kinds, Decoding, ::testing::ValuesIn(decodeCases()), test_cases::ByName());

// ---- Hostile and damaged files

struct HostileCase {
  const char* name;
  Bytes bytes;
  const char* message;
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, AreRefusedWithTheReason) {
  const HostileCase& c = GetParam();
  try {
    decodePng(c.bytes);
    FAIL() << "decoded";
  } catch (const PngError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

Bytes cut(Bytes bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

std::vector<HostileCase> hostileCases() {
  const Bytes good = encodeRgbPng(colourPattern(16, 16));
  constexpr size_t IhdrWidthByte = 18;  // signature, length, type, then the width's third byte
  Bytes hugeChunk = good;
  const Bytes claim = {0x40, 0, 0, 0, 't', 'E', 'X', 't', 'k', 'e', 'y', 0};
  hugeChunk.insert(hugeChunk.begin() + 33, claim.begin(), claim.end());  // behind IHDR
  return {
      {"Text", {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}, "not a PNG file"},
      {"Empty", {}, "not a PNG file"},
      {"SignatureOnly", cut(good, 8), "damaged PNG: the file ends too early"},
      {"Truncated", cut(good, good.size() / 2), "damaged PNG"},
      {"NoEnd", cut(good, good.size() - 12), "damaged PNG: the file ends too early"},
      {"HeaderChecksum", withByte(good, IhdrWidthByte, 0x7F), "damaged PNG"},
      {"NoWidth", pngOf({header(0, 4, 8, Rgb8), imageData({0})}), "damaged PNG"},
      {"SideBeyondTheLimit", pngOf({header(MaxPngSide + 1, 1, 8, Grey), imageData({0})}), "damaged PNG"},
      {"PixelsBeyondTheLimit", pngOf({header(MaxPngSide, MaxPngSide, 8, Grey), imageData({0})}),
       "16384x16384 pixels, too large to read"},
      {"IndexedWithoutPalette", pngOf({header(1, 1, 8, Indexed), imageData({0, 0})}), "damaged PNG"},
      {"IndexOutsideThePalette",
       pngOf({header(2, 1, 8, Indexed), chunk("PLTE", {1, 2, 3, 4, 5, 6}), imageData({0, 1, 5})}),
       "pixel value 5 is outside its palette of 2 entries"},
      {"TooFewScanLines", pngOf({header(2, 3, 8, Grey), imageData({0, 1, 2})}), "damaged PNG"},
      {"ChunkClaimingAGigabyte", hugeChunk, "damaged PNG"},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(hostileCases()), test_cases::ByName());

}  // namespace
}  // namespace showpic::format
