#include "make/header_claims.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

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
  constexpr unsigned LastVersion = 5, UnknownVersion = 1;
  if (b.size() < PcxHeaderBytes || b[0] != 0x0A || b[1] > LastVersion || b[2] > 1 ||
      !oneOf(b[3], std::array<unsigned, 4>{1, 2, 4, 8}))
    return std::nullopt;
  ClaimedHeader h{"PCX"};
  if (b[1] == UnknownVersion)
    h.problem = "its version is 1, which no PC Paintbrush wrote (versions 0, 2, 3, 4 and 5 are read)";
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

// A header comment runs from '#' to the end of its line. libvips's reader
// did not return from headers whose comments held NULs and other control
// bytes or ended at a lone carriage return (it reads the numbers after
// them otherwise than this check would): such a comment is refused, and
// a sound one is passed over, `at` then on its line feed.
std::optional<std::string> commentProblem(std::span<const std::uint8_t> b, std::size_t& at) {
  const std::size_t start = at;
  for (; at < b.size() && b[at] != '\n'; ++at) {
    const bool lineEnd = b[at] == '\r' && at + 1 < b.size() && b[at + 1] == '\n';
    if ((b[at] < 0x20 && b[at] != '\t' && !lineEnd) || b[at] == 0x7F)
      return "its header's comment at byte " + std::to_string(start) + " holds a control byte, at byte " +
             std::to_string(at);
  }
  if (at == b.size()) return "its header's comment at byte " + std::to_string(start) + " runs to the end of the file";
  return std::nullopt;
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
      if (b[i] == '#') {
        if (const auto problem = commentProblem(b, i)) {
          damaged.problem = *problem;
          return damaged;
        }
      } else {
        ++i;
      }
    if (i == b.size() || !std::isdigit(b[i])) return damaged;
    for (; i < b.size() && std::isdigit(b[i]); ++i) {
      numbers[field] = saturatedAppend(numbers[field], b[i] - '0');
      if (field < digits.size()) digits[field] += static_cast<char>(b[i]);
    }
    // A number ends at white space or a comment ("2z2" is no height).
    if (i < b.size() && !std::isspace(b[i]) && b[i] != '#') return damaged;
  }
  ClaimedHeader h{"PNM", numbers[0], numbers[1], digits[0] + "x" + digits[1]};
  h.dataBytes = i < b.size() ? b.size() - i - 1 : 0;
  // ASCII samples are digits between white space and nothing else: libvips's
  // reader does not return from a file whose samples hold other bytes or
  // whose digits end before its last sample (a P1 of 1x22 pixels holding 17
  // digits among NULs), so any other byte is refused, and only the digits,
  // with one separator each but for P1's, count as data.
  if (kind <= PnmAsciiColour) {
    std::uint64_t sampleBytes = 0;
    bool inNumber = false;
    for (std::size_t k = i; k < b.size(); ++k) {
      const bool digit = std::isdigit(b[k]) != 0;
      if (!digit && !std::isspace(b[k])) {
        h.problem =
            "its ASCII samples hold a byte that is neither a digit nor white space, at byte " + std::to_string(k);
        return h;
      }
      if (digit || (inNumber && kind != PnmAsciiBitmap)) ++sampleBytes;
      inNumber = digit;
    }
    if (inNumber && kind != PnmAsciiBitmap) ++sampleBytes;
    h.dataBytes = sampleBytes;
  }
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

std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }

// JPEG markers: FF and a code; all but the standalone ones (SOI, the
// restart markers, TEM) have a two-byte length that counts itself.
constexpr std::uint8_t JpegStart = 0xD8, JpegEnd = 0xD9, JpegScan = 0xDA, JpegTem = 0x01;
constexpr std::uint8_t JpegFirstRestart = 0xD0, JpegLastRestart = 0xD7;
// SOF0-SOF15 are frame headers but for DHT (C4), JPG (C8) and DAC (CC);
// the progressive ones are SOF2, SOF6, SOF10 and SOF14.
constexpr std::uint8_t JpegFirstFrame = 0xC0, JpegLastFrame = 0xCF;
constexpr std::array<unsigned, 3> JpegNotFrames = {0xC4, 0xC8, 0xCC};
constexpr std::array<unsigned, 4> JpegProgressiveFrames = {0xC2, 0xC6, 0xCA, 0xCE};
constexpr std::uint64_t JpegBlockSide = 8, JpegCoefficientBytes = 2 * 64;

std::optional<JpegFrame> jpegFrame(std::span<const std::uint8_t> b, std::size_t at, unsigned marker) {
  // Precision, height, width, the number of components, then three bytes
  // each: id, horizontal and vertical sampling factors, quantising table.
  const std::size_t length = be16(b, at + 2), fields = at + 4;
  if (length < 8) return std::nullopt;
  const unsigned components = b[fields + 5];
  if (length < 8 + 3 * std::size_t{components}) return std::nullopt;
  JpegFrame frame;
  frame.height = be16(b, fields + 1);
  frame.width = be16(b, fields + 3);
  frame.progressive = oneOf(marker, JpegProgressiveFrames);
  unsigned most[2] = {1, 1};
  for (unsigned c = 0; c < components; ++c)
    for (int axis = 0; axis < 2; ++axis)
      most[axis] = std::max(most[axis], (b[fields + 7 + 3 * c] >> (axis == 0 ? 4 : 0)) & 0x0Fu);
  for (unsigned c = 0; c < components; ++c) {
    const unsigned sampling = b[fields + 7 + 3 * c];
    const std::uint64_t h = std::max(1u, sampling >> 4), v = std::max(1u, sampling & 0x0Fu);
    const std::uint64_t blocksWide =
        ceilDiv(ceilDiv(static_cast<std::uint64_t>(frame.width) * h, most[0]), JpegBlockSide);
    const std::uint64_t blocksHigh =
        ceilDiv(ceilDiv(static_cast<std::uint64_t>(frame.height) * v, most[1]), JpegBlockSide);
    frame.coefficientBytes += blocksWide * blocksHigh * JpegCoefficientBytes;
  }
  return frame;
}

std::uint64_t be64(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint64_t{be32(b, at)} << 32 | be32(b, at + 4);
}

constexpr std::uint32_t fourCc(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint8_t(name[3]);
}

// ISO base media boxes (HEIF, AVIF and the JPEG XL container): a 32-bit
// size (1: a 64-bit one follows the type; 0: to the end), a four-letter
// type, the body. Calls `each(type, body, end)` for the boxes of
// [at, end); false when they do not run whole or `each` says so.
template <class Each>
bool eachBox(std::span<const std::uint8_t> b, std::size_t at, std::size_t end, const Each& each) {
  while (at < end) {
    if (end - at < 8) return false;
    std::uint64_t size = be32(b, at);
    std::size_t header = 8;
    if (size == 1) {
      if (end - at < 16) return false;
      size = be64(b, at + 8);
      header = 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (size < header || size > end - at) return false;
    if (!each(be32(b, at + 4), at + header, at + static_cast<std::size_t>(size))) return false;
    at += static_cast<std::size_t>(size);
  }
  return true;
}

// Reads big-endian fields of 0 to 8 bytes in turn, within [at, end).
class Fields {
 public:
  Fields(std::span<const std::uint8_t> b, std::size_t at, std::size_t end) : b_(b), at_(at), end_(end) {}
  std::uint64_t take(unsigned bytes) {
    if (end_ - at_ < bytes) {
      ok_ = false;
      at_ = end_;
      return 0;
    }
    std::uint64_t v = 0;
    for (unsigned i = 0; i < bytes; ++i) v = v << 8 | b_[at_++];
    return v;
  }
  bool ok() const { return ok_; }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t at_, end_;
  bool ok_ = true;
};

// The types of the items a HEIF file's item information box (iinf)
// lists, by item id.
bool heifItemTypes(std::span<const std::uint8_t> b, std::size_t body, std::size_t end,
                   std::vector<std::pair<std::uint64_t, std::uint32_t>>& types) {
  Fields iinf(b, body, end);
  const unsigned version = static_cast<unsigned>(iinf.take(4) >> 24);
  iinf.take(version == 0 ? 2 : 4);  // the entry count: the boxes say it again
  if (!iinf.ok()) return false;
  return eachBox(b, body + (version == 0 ? 6 : 8), end, [&](std::uint32_t type, std::size_t at, std::size_t stop) {
    if (type != fourCc("infe")) return true;
    Fields infe(b, at, stop);
    const unsigned v = static_cast<unsigned>(infe.take(4) >> 24);
    if (v < 2) return infe.ok();  // an old entry, without a type: taken as coded
    const std::uint64_t id = infe.take(v == 2 ? 2 : 4);
    infe.take(2);  // protection index
    types.emplace_back(id, static_cast<std::uint32_t>(infe.take(4)));
    return infe.ok();
  });
}

// The extents of the items in a HEIF file's item location box (iloc), in
// bytes, but for the items of a metadata type.
std::optional<std::uint64_t> heifCodedBytes(std::span<const std::uint8_t> b, std::size_t body, std::size_t end,
                                            const std::vector<std::pair<std::uint64_t, std::uint32_t>>& types) {
  Fields iloc(b, body, end);
  const unsigned version = static_cast<unsigned>(iloc.take(4) >> 24);
  const auto sizes = static_cast<unsigned>(iloc.take(2));
  const unsigned offsetSize = sizes >> 12, lengthSize = (sizes >> 8) & 0xF, baseSize = (sizes >> 4) & 0xF;
  const unsigned indexSize = version >= 1 ? sizes & 0xF : 0;
  for (unsigned size : {offsetSize, lengthSize, baseSize, indexSize})
    if (size != 0 && size != 4 && size != 8) return std::nullopt;
  const std::uint64_t items = iloc.take(version < 2 ? 2 : 4);
  std::uint64_t coded = 0;
  for (std::uint64_t i = 0; i < items && iloc.ok(); ++i) {
    const std::uint64_t id = iloc.take(version < 2 ? 2 : 4);
    if (version >= 1) iloc.take(2);  // the construction method
    iloc.take(2);                    // the data reference
    const std::uint64_t base = iloc.take(baseSize);
    const std::uint64_t extents = iloc.take(2);
    const auto type = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.first == id; });
    const bool metadata = type != types.end() && (type->second == fourCc("Exif") || type->second == fourCc("mime") ||
                                                  type->second == fourCc("uri "));
    for (std::uint64_t e = 0; e < extents && iloc.ok(); ++e) {
      iloc.take(indexSize);
      const std::uint64_t offset = iloc.take(offsetSize);
      std::uint64_t length = iloc.take(lengthSize);
      // A length of 0 runs to the end of the file.
      if (length == 0) length = bytesFrom(b, base + offset);
      if (!metadata) coded = std::min<std::uint64_t>(coded + length, b.size());
    }
  }
  if (!iloc.ok()) return std::nullopt;
  return coded;
}

std::optional<std::uint64_t> heifCodedBytes(std::span<const std::uint8_t> b) {
  std::optional<std::uint64_t> coded;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> types;
  const bool whole = eachBox(b, 0, b.size(), [&](std::uint32_t type, std::size_t body, std::size_t end) {
    if (type != fourCc("meta")) return true;
    // A full box: version and flags before its boxes. The item types come
    // before the locations in every file seen, but need not.
    std::size_t iloc = 0, ilocEnd = 0;
    const bool read = eachBox(b, body + 4, end, [&](std::uint32_t t, std::size_t at, std::size_t stop) {
      if (t == fourCc("iinf")) return heifItemTypes(b, at, stop, types);
      if (t == fourCc("iloc")) std::tie(iloc, ilocEnd) = std::pair(at, stop);
      return true;
    });
    if (read && iloc != 0) coded = heifCodedBytes(b, iloc, ilocEnd, types);
    return read;
  });
  return whole ? coded : std::nullopt;
}

// The JPEG XL container: a signature box, then boxes of which the
// codestream is in "jxlc", or in parts in "jxlp" (each led by a 4-byte
// index).
constexpr std::array<std::uint8_t, 12> JxlContainerSignature = {0,   0,   0,    0x0C, 'J',  'X',
                                                                'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};

std::optional<std::uint64_t> jxlCodedBytes(std::span<const std::uint8_t> b) {
  std::uint64_t coded = 0;
  const bool whole = eachBox(b, 0, b.size(), [&](std::uint32_t type, std::size_t body, std::size_t end) {
    if (type == fourCc("jxlc")) coded += end - body;
    if (type == fourCc("jxlp")) coded += end - body - std::min<std::size_t>(4, end - body);
    return true;
  });
  if (!whole) return std::nullopt;
  return coded;
}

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

std::optional<JpegFrame> readJpegFrame(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != JpegStart) return std::nullopt;
  for (std::size_t at = 2; at + 4 <= b.size();) {
    if (b[at] != 0xFF) return std::nullopt;
    const unsigned marker = b[at + 1];
    if (marker == 0xFF) {  // a fill byte
      ++at;
    } else if (marker == JpegStart || marker == JpegTem || (marker >= JpegFirstRestart && marker <= JpegLastRestart)) {
      at += 2;
    } else if (marker == JpegEnd || marker == JpegScan) {
      return std::nullopt;  // no frame header before the data
    } else {
      if (at + 2 + be16(b, at + 2) > b.size()) return std::nullopt;
      if (marker >= JpegFirstFrame && marker <= JpegLastFrame && !oneOf(marker, JpegNotFrames))
        return jpegFrame(b, at, marker);
      at += 2 + be16(b, at + 2);
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> readCodedImageBytes(std::span<const std::uint8_t> b) {
  if (b.size() >= JxlContainerSignature.size() &&
      std::equal(JxlContainerSignature.begin(), JxlContainerSignature.end(), b.begin()))
    return jxlCodedBytes(b);
  if (b.size() >= 8 && be32(b, 4) == fourCc("ftyp")) return heifCodedBytes(b);
  return std::nullopt;
}

std::optional<GzipStream> readGzipStream(std::span<const std::uint8_t> b, std::uint64_t most) {
  if (b.size() < 2 || b[0] != 0x1F || b[1] != 0x8B) return std::nullopt;
  z_stream z{};
  // 16 + 15: a gzip stream, with the largest window.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(b.data());
  z.avail_in = static_cast<uInt>(std::min<std::size_t>(b.size(), std::numeric_limits<uInt>::max()));
  std::array<Bytef, 64 * 1024> out;
  GzipStream stream;
  int status = Z_OK;
  while (status == Z_OK && stream.inflatedBytes <= most) {
    z.next_out = out.data();
    z.avail_out = out.size();
    status = inflate(&z, Z_NO_FLUSH);
    stream.inflatedBytes += out.size() - z.avail_out;
    if (status == Z_BUF_ERROR && z.avail_out != 0) break;
    if (status == Z_BUF_ERROR) status = Z_OK;
  }
  if (status == Z_STREAM_END) stream.bytesAfterEnd = b.size() - z.total_in;
  inflateEnd(&z);
  stream.inflatedBytes = std::min(stream.inflatedBytes, most + 1);
  return stream;
}

}  // namespace showpic::make
