// What the headers of some formats claim, read here rather than by the
// decoders: to refuse a file whose data cannot hold the pixels it claims
// before anything is decoded, and to name sizes that the decoders misread.
//
// BMP, TGA and PCX are read by libvips only through ImageMagick, which
// reads far more than these; its loader is closed to untrusted data and
// opened only for data that this file has recognised as one of the three.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace showpic::make {

struct ClaimedHeader {
  std::string format;                  // "BMP", "TGA", "PCX" or "PNM"
  std::int64_t width = 0, height = 0;  // saturated at 2^63 - 1
  std::string sizeText{};              // "WxH" with the numbers as the file writes them
  // The fewest bytes of pixel data that can hold width x height pixels as
  // the header says they are stored (raw, or run-length at its densest).
  std::uint64_t leastDataBytes = 0;
  std::uint64_t dataBytes = 0;  // the bytes behind the header
  // Why the header cannot be read, for data that starts like the format
  // but does not go on as it must; empty when it reads whole.
  std::string problem{};
};

// The header of a BMP, TGA or PCX file; nothing for other data.
std::optional<ClaimedHeader> readLegacyHeader(std::span<const std::uint8_t> bytes);

// The header of a PNM file (P1-P6): its numbers as written, however many
// digits they have. Data with a PNM signature whose numbers are not
// digits gets a header with its problem: libvips's parser would read on
// past such text and decode whatever sizes it finds there.
std::optional<ClaimedHeader> readPnmHeader(std::span<const std::uint8_t> bytes);

// PNG: the size in its IHDR chunk, and whether the chunks run whole, with
// matching checksums, to the IEND chunk (libvips's PNG reader does not
// report a file cut short). Nothing when the data is no PNG.
struct PngChunks {
  std::int64_t width = 0, height = 0;
  std::string problem;  // empty when the chunks are whole
};
std::optional<PngChunks> readPngChunks(std::span<const std::uint8_t> bytes);

// JPEG: the frame header (SOFn) of the first frame. A progressive JPEG is
// decoded with all its coefficients in memory, two bytes each, however
// small the size it is decoded at: `coefficientBytes` is what they take.
struct JpegFrame {
  std::int64_t width = 0, height = 0;
  bool progressive = false;
  std::uint64_t coefficientBytes = 0;
};
std::optional<JpegFrame> readJpegFrame(std::span<const std::uint8_t> bytes);

// The bytes of coded image data in a HEIF/AVIF file (the extents of its
// image items, not its metadata or padding boxes) or a JPEG XL container
// (its codestream boxes); nothing for other data, or for a file whose
// boxes do not run whole.
std::optional<std::uint64_t> readCodedImageBytes(std::span<const std::uint8_t> bytes);

// What gzip-compressed data holds: its size once inflated, counted up to
// `most` bytes (then `most` + 1), and how many bytes follow the end of its
// first member (0 for a stream cut short). Nothing for data that is not
// gzip.
struct GzipStream {
  std::uint64_t inflatedBytes = 0;
  std::uint64_t bytesAfterEnd = 0;
};
std::optional<GzipStream> readGzipStream(std::span<const std::uint8_t> bytes, std::uint64_t most);

}  // namespace showpic::make
