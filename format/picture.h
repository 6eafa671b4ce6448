// The picture as the file describes it: header fields, palette, the three
// kinds of row layout, and a plain indexed image to move pictures around.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "format/layout.h"

namespace showpic::format {

// Every fault in a picture file or in a picture handed to this library.
// The message names the field or the row at fault. The library reads
// bytes, not files: the file is left for the caller to name.
class FormatError : public FileError {
 public:
  using FileError::FileError;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Entry i is the colour of pixel value i, 8 bits a component as stored.
using Palette = std::array<Rgb, layout::PaletteEntries>;

// The picture header as stored. Width, height, bytesPerLine and
// bitsPerPixel are signed 16-bit values in the file.
struct PictureHeader {
  unsigned signature = layout::HeaderSignature;
  unsigned versionMajor = layout::ViewerVersionMajor;
  unsigned versionMinor = layout::ViewerVersionMinor;
  unsigned dataOffset = 0;  // as stored; the viewer recomputes it at start-up
  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  int bitsPerPixel = 0;
  unsigned encoding = layout::EncodingRaw;
  std::array<uint8_t, layout::ReservedBytes> reserved{};
  std::array<uint8_t, layout::CreatorTextBytes> creatorText{};

  bool isRunLength() const { return encoding == layout::EncodingRunLength; }
  // The creator text up to its first NUL.
  std::string creator() const;
};

// bitsPerPixel sorts pictures into three row layouts.
enum class PictureKind { OneBit, Planar, BytePerPixel };

// Throws FormatError for a bitsPerPixel outside 1, 2, 3, 4, 8.
PictureKind kindOf(int bitsPerPixel);
bool isValidBitsPerPixel(int bitsPerPixel);

// Decoded length of one line (one-bit, byte-per-pixel) or one plane line
// (planar): bytesPerLine, or (width + 7) / 8 for planar pictures, which
// ignore bytesPerLine.
int lineBytes(const PictureHeader& header);
// Lines that make up one row: bitsPerPixel for planar pictures, else 1.
int linesPerRow(const PictureHeader& header);
// Bytes one raw row takes in the data.
size_t rawRowBytes(const PictureHeader& header);
// The smallest bytesPerLine that holds `width` pixels of this depth
// (for planar pictures: the plane line length).
int minimumBytesPerLine(int width, int bitsPerPixel);
// Pixels one decoded line puts on screen: the stored line is this wide,
// padding bits included (bytesPerLine × 8 for one-bit, bytesPerLine for
// byte-per-pixel, whole bytes of a plane line for planar pictures).
int storedLinePixels(const PictureHeader& header);

// Checks width, height, bitsPerPixel and bytesPerLine against the format's
// ranges and the row size limit of raw rows; throws FormatError naming the
// field. Encoding is not checked: any value other than run-length is raw.
void validatePictureFields(const PictureHeader& header);

// Width × height pixel values, row-major, top row first.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  IndexedImage() = default;
  IndexedImage(int w, int h, uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const IndexedImage&) const = default;
};

// Width × height colours, row-major, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  RgbImage() = default;
  RgbImage(int w, int h, Rgb fill = {})
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
  Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const RgbImage&) const = default;
};

}  // namespace showpic::format
