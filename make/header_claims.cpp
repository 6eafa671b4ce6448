#include "make/header_claims.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <string_view>

namespace showpic::make {
namespace {

std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

template <std::size_t N>
bool oneOf(unsigned v, const std::array<unsigned, N>& allowed) {
  return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

std::uint64_t bytesFrom(std::span<const std::uint8_t> b, std::uint64_t offset) {
  return offset < b.size() ? b.size() - offset : 0;
}

// BMP: a 14-byte file header ("BM", size, reserved, offset of the pixels),
// then an info header: 12 bytes in the OS/2 form (16-bit width and height),
// 40 or more in the Windows forms (signed 32-bit, a negative height for
// rows stored top down), each with the bits a pixel and the compression.
constexpr std::size_t BmpPixelOffset = 10, BmpInfoSize = 14, BmpWidth = 18;
constexpr std::uint32_t BmpCoreInfoSize = 12;
constexpr std::uint32_t BmpRle8 = 1, BmpRle4 = 2;
// A run-length BMP can skip over pixels: an escape of four bytes moves
// the position by up to 255 columns and 255 rows.
constexpr std::uint64_t BmpRlePixelsPerByte = 255 * 255 / 4;

std::optional<ClaimedHeader> bmp(std::span<const std::uint8_t> b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  ClaimedHeader h{"BMP"};
  const std::uint32_t infoSize = le(b, BmpInfoSize, 4);
  unsigned bits = 0;
  std::uint32_t compression = 0;
  if (infoSize == BmpCoreInfoSize) {
    h.width = le(b, BmpWidth, 2);
    h.height = le(b, BmpWidth + 2, 2);
    bits = le(b, BmpWidth + 6, 2);
  } else {
    if (b.size() < 34) return std::nullopt;
    h.width = static_cast<std::int32_t>(le(b, BmpWidth, 4));
    const auto height = static_cast<std::int32_t>(le(b, BmpWidth + 4, 4));
    h.height = height < 0 ? -std::int64_t{height} : height;
    bits = le(b, BmpWidth + 10, 2);
    compression = le(b, BmpWidth + 12, 4);
  }
  h.dataBytes = bytesFrom(b, le(b, BmpPixelOffset, 4));
  if (h.width <= 0 || h.height <= 0) return h;
  const auto pixels = static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height);
  if (compression == BmpRle8 || compression == BmpRle4) h.leastDataBytes = ceilDiv(pixels, BmpRlePixelsPerByte);
  else if (compression == 0)  // rows of whole 32-bit words
    h.leastDataBytes =
        ceilDiv(static_cast<std::uint64_t>(h.width) * bits, 32) * 4 * static_cast<std::uint64_t>(h.height);
  else  // bit fields: at least a byte a pixel; embedded JPEG or PNG: their own bounds
    h.leastDataBytes = 1;
  return h;
}

// TGA has no signature: its 18-byte header is recognised by fields that
// can hold only a few values: the colour map type (0 none, 1 present), the
// image type (1-3 raw, 9-11 run-length), the pixel depth and the colour
// map's entry size.
constexpr std::size_t TgaHeaderBytes = 18;
constexpr unsigned TgaRunLengthTypes = 8;
constexpr unsigned TgaMaxRun = 128;

std::optional<ClaimedHeader> tga(std::span<const std::uint8_t> b) {
  if (b.size() < TgaHeaderBytes) return std::nullopt;
  const unsigned idLength = b[0], mapType = b[1], type = b[2], mapLength = le(b, 5, 2), mapEntryBits = b[7];
  const unsigned depth = b[16];
  const bool mapped = type == 1 || type == 9;
  if (mapType > 1 || !oneOf(type, std::array<unsigned, 6>{1, 2, 3, 9, 10, 11}) ||
      !oneOf(depth, std::array<unsigned, 5>{8, 15, 16, 24, 32}) || (mapped && mapType != 1) ||
      (mapType == 1 && !oneOf(mapEntryBits, std::array<unsigned, 4>{15, 16, 24, 32})) ||
      (mapType == 0 && (mapLength != 0 || mapEntryBits != 0)))
    return std::nullopt;
  ClaimedHeader h{"TGA", le(b, 12, 2), le(b, 14, 2)};
  const std::uint64_t mapBytes = mapType == 1 ? std::uint64_t{mapLength} * ceilDiv(mapEntryBits, 8) : 0;
  h.dataBytes = bytesFrom(b, TgaHeaderBytes + idLength + mapBytes);
  const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height);
  const std::uint64_t pixelBytes = ceilDiv(depth, 8);
  // A run-length packet is a count byte and one pixel for up to 128 pixels.
  h.leastDataBytes = type > TgaRunLengthTypes ? ceilDiv(pixels, TgaMaxRun) * (1 + pixelBytes) : pixels * pixelBytes;
  return h;
}

// PCX: the manufacturer byte 0x0A, a version (0, 2, 3, 4 or 5), the
// encoding (0 raw, 1 run-length), bits a pixel in each plane, the picture's
// window, and at 65 the planes and 66 the bytes of each plane's line.
constexpr std::size_t PcxHeaderBytes = 128, PcxPlanes = 65, PcxLineBytes = 66;
// A run-length code of two bytes stands for at most 63 bytes of a line.
constexpr std::uint64_t PcxMaxRun = 63;

std::optional<ClaimedHeader> pcx(std::span<const std::uint8_t> b) {
  if (b.size() < PcxHeaderBytes || b[0] != 0x0A || !oneOf(b[1], std::array<unsigned, 5>{0, 2, 3, 4, 5}) || b[2] > 1 ||
      !oneOf(b[3], std::array<unsigned, 4>{1, 2, 4, 8}))
    return std::nullopt;
  ClaimedHeader h{"PCX"};
  h.width = std::int64_t{le(b, 8, 2)} - le(b, 4, 2) + 1;
  h.height = std::int64_t{le(b, 10, 2)} - le(b, 6, 2) + 1;
  h.dataBytes = bytesFrom(b, PcxHeaderBytes);
  if (h.width <= 0 || h.height <= 0) return h;
  const std::uint64_t lineBytes =
      std::max<std::uint64_t>(le(b, PcxLineBytes, 2), ceilDiv(static_cast<std::uint64_t>(h.width) * b[3], 8));
  const std::uint64_t rowBytes = lineBytes * std::max<unsigned>(b[PcxPlanes], 1);
  const std::uint64_t stored = rowBytes * static_cast<std::uint64_t>(h.height);
  h.leastDataBytes = b[2] == 1 ? ceilDiv(stored, PcxMaxRun) * 2 : stored;
  return h;
}

// PNM: "P1" to "P6", then width, height and (but for the bitmaps P1 and
// P4) the largest sample value, as decimal numbers between white space and
// comments; binary data follows one white space byte. ASCII samples take
// at least two bytes (a digit and a separator), but for P1's digits.
constexpr int PnmAsciiBitmap = 1, PnmAsciiColour = 3, PnmBinaryBitmap = 4, PnmBinaryGrey = 5, PnmBinaryColour = 6;
constexpr std::int64_t MaxByteSample = 255;

std::int64_t saturatedAppend(std::int64_t v, int digit) {
  constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
  return v > (Most - digit) / 10 ? Most : v * 10 + digit;
}

std::optional<ClaimedHeader> pnm(std::span<const std::uint8_t> b) {
  // libvips's PNM loader takes any data that starts "P1" to "P6" (and its
  // float forms "PF" and "Pf", which this file does not read: refused
  // here), whatever follows, and reads on past text to find numbers.
  if (b.size() < 2 || b[0] != 'P' ||
      std::string_view("123456Ff").find(static_cast<char>(b[1])) == std::string_view::npos)
    return std::nullopt;
  ClaimedHeader damaged{"PNM"};
  damaged.problem = "its header does not give the picture's size in digits";
  if (b[1] == 'F' || b[1] == 'f') {
    damaged.problem = "it is a floating-point PNM, which is not read";
    return damaged;
  }
  if (b.size() < 3 || !std::isspace(b[2])) return damaged;
  const int kind = b[1] - '0';
  const bool bitmap = kind == PnmAsciiBitmap || kind == PnmBinaryBitmap;
  std::array<std::int64_t, 3> numbers{};  // width, height, largest sample (none for bitmaps)
  std::array<std::string, 2> digits;
  std::size_t i = 2;
  for (std::size_t field = 0; field < (bitmap ? 2u : 3u); ++field) {
    while (i < b.size() && (std::isspace(b[i]) || b[i] == '#'))
      if (b[i] == '#')
        while (i < b.size() && b[i] != '\n' && b[i] != '\r') ++i;
      else ++i;
    if (i == b.size() || !std::isdigit(b[i])) return damaged;
    for (; i < b.size() && std::isdigit(b[i]); ++i) {
      numbers[field] = saturatedAppend(numbers[field], b[i] - '0');
      if (field < digits.size()) digits[field] += static_cast<char>(b[i]);
    }
  }
  ClaimedHeader h{"PNM", numbers[0], numbers[1], digits[0] + "x" + digits[1]};
  h.dataBytes = i < b.size() ? b.size() - i - 1 : 0;
  if (h.width <= 0 || h.height <= 0) return h;
  // Sizes past the pixel limit are refused before this bound matters; it
  // only must not overflow.
  constexpr std::int64_t Side = std::int64_t{1} << 28;
  const auto width = static_cast<std::uint64_t>(std::min(h.width, Side));
  const auto height = static_cast<std::uint64_t>(std::min(h.height, Side));
  const std::uint64_t pixels = width * height;
  const std::uint64_t channels = kind == PnmBinaryColour || kind == PnmAsciiColour ? 3 : 1;
  const std::uint64_t sampleBytes = numbers[2] > MaxByteSample ? 2 : 1;
  if (kind == PnmBinaryBitmap) h.leastDataBytes = ceilDiv(width, 8) * height;
  else if (kind >= PnmBinaryGrey) h.leastDataBytes = pixels * channels * sampleBytes;
  else h.leastDataBytes = kind == PnmAsciiBitmap ? pixels : pixels * channels * 2;
  return h;
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Each chunk: its data length, a four-letter type, the data, and a CRC-32
// of type and data.
constexpr std::size_t PngChunkFraming = 12, PngIhdrWidth = 16, PngIhdrHeight = 20;

}  // namespace

std::optional<ClaimedHeader> readPnmHeader(std::span<const std::uint8_t> bytes) { return pnm(bytes); }

std::optional<PngChunks> readPngChunks(std::span<const std::uint8_t> b) {
  if (b.size() < PngSignature.size() || !std::equal(PngSignature.begin(), PngSignature.end(), b.begin()))
    return std::nullopt;
  PngChunks png;
  if (b.size() >= PngIhdrHeight + 4) {
    png.width = be32(b, PngIhdrWidth);
    png.height = be32(b, PngIhdrHeight);
  }
  for (std::size_t at = PngSignature.size();;) {
    if (b.size() - at < PngChunkFraming) {
      png.problem = "it ends before its last chunk";
      return png;
    }
    const std::uint32_t length = be32(b, at);
    if (b.size() - at - PngChunkFraming < length) {
      png.problem = "it ends inside a chunk";
      return png;
    }
    const std::uint8_t* type = &b[at + 4];
    const auto crc = static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0), type, length + 4));
    if (crc != be32(b, at + 8 + length)) {
      png.problem = "a chunk's checksum does not match its data";
      return png;
    }
    if (std::equal(type, type + 4, "IEND")) return png;
    at += PngChunkFraming + length;
  }
}

std::optional<ClaimedHeader> readLegacyHeader(std::span<const std::uint8_t> bytes) {
  if (auto h = bmp(bytes)) return h;
  if (auto h = pcx(bytes)) return h;
  return tga(bytes);
}

}  // namespace showpic::make
