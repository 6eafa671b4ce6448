#include "format/pcx.h"

#include <string>
#include <vector>

#include <algorithm>
#include "format/run_length.h"

namespace showpic::format {

namespace {

// The 128-byte PCX header.
constexpr size_t HeaderBytes = 128;
constexpr uint8_t Manufacturer = 0x0A;
constexpr size_t FieldManufacturer = 0, FieldEncoding = 2, FieldBitsPerPlane = 3;
constexpr size_t FieldXMin = 4, FieldYMin = 6, FieldXMax = 8, FieldYMax = 10;
constexpr size_t FieldColourMap = 16, FieldPlanes = 65, FieldBytesPerLine = 66;
constexpr size_t ColourMapEntries = 16;
constexpr uint8_t EncodingNone = 0, EncodingRunLength = 1;
// A 256-colour picture ends with a marker byte and 256 RGB entries.
constexpr uint8_t VgaPaletteMarker = 0x0C;
constexpr size_t VgaPaletteBytes = 1 + 256 * 3;
// Refuse pictures whose pixels would not fit in memory comfortably.
constexpr size_t MaxPixels = size_t{1} << 26;

unsigned field16(std::span<const uint8_t> file, size_t offset) {
  return static_cast<unsigned>(file[offset] | file[offset + 1] << 8);
}

Palette colourMap(std::span<const uint8_t> file) {
  Palette palette{};
  for (size_t i = 0; i < ColourMapEntries; ++i) {
    const uint8_t* e = &file[FieldColourMap + 3 * i];
    palette[i] = {e[0], e[1], e[2]};
  }
  return palette;
}

}  // namespace

PcxPicture readPcx(std::span<const uint8_t> file) {
  if (file.size() < HeaderBytes)
    throw PcxError("PCX file is " + std::to_string(file.size()) + " bytes, shorter than its 128-byte header");
  if (file[FieldManufacturer] != Manufacturer) throw PcxError("not a PCX file (first byte is not 0x0A)");
  unsigned encoding = file[FieldEncoding];
  if (encoding != EncodingNone && encoding != EncodingRunLength)
    throw PcxError("PCX encoding " + std::to_string(encoding) + " is unknown");
  int bitsPerPlane = file[FieldBitsPerPlane];
  int planes = file[FieldPlanes];
  int xMin = static_cast<int16_t>(field16(file, FieldXMin)), yMin = static_cast<int16_t>(field16(file, FieldYMin));
  int xMax = static_cast<int16_t>(field16(file, FieldXMax)), yMax = static_cast<int16_t>(field16(file, FieldYMax));
  size_t bytesPerLine = field16(file, FieldBytesPerLine);

  bool packed = (bitsPerPlane == 1 || bitsPerPlane == 2 || bitsPerPlane == 4 || bitsPerPlane == 8) && planes == 1;
  bool planar = bitsPerPlane == 1 && planes >= 2 && planes <= 4;
  if (!packed && !planar)
    throw PcxError("PCX pictures of " + std::to_string(bitsPerPlane) + " bit(s) in " + std::to_string(planes) +
                   " plane(s) are not indexed pictures of up to 8 bits; convert it to PNG");
  int width = xMax - xMin + 1, height = yMax - yMin + 1;
  if (width < 1 || height < 1)
    throw PcxError("PCX picture size " + std::to_string(width) + " x " + std::to_string(height) + " is empty");
  if (static_cast<size_t>(width) * static_cast<size_t>(height) > MaxPixels)
    throw PcxError("PCX picture of " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  size_t needed = (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPlane) + 7) / 8;
  if (bytesPerLine < needed)
    throw PcxError("PCX bytes per line is " + std::to_string(bytesPerLine) + "; " + std::to_string(width) +
                   " pixels need " + std::to_string(needed));

  PcxPicture out;
  out.bitsPerPixel = bitsPerPlane * planes;
  std::span<const uint8_t> body = file.subspan(HeaderBytes);
  if (bitsPerPlane == 8) {
    if (file.size() < HeaderBytes + VgaPaletteBytes || file[file.size() - VgaPaletteBytes] != VgaPaletteMarker)
      throw PcxError("256-colour PCX file has no palette at its end (marker byte 0x0C)");
    std::span<const uint8_t> p = file.subspan(file.size() - VgaPaletteBytes + 1);
    for (size_t i = 0; i < out.palette.size(); ++i) out.palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    body = body.first(body.size() - VgaPaletteBytes);
  } else {
    out.palette = colourMap(file);
    // Two-colour files often leave the colour map empty: show black and white.
    if (out.bitsPerPixel == 1 && out.palette[0] == out.palette[1]) {
      out.palette[0] = {0, 0, 0};
      out.palette[1] = {0xFF, 0xFF, 0xFF};
    }
  }

  // The scan lines, plane after plane for each row, as one stream: some
  // writers let a run continue into the next line.
  size_t rowBytes = bytesPerLine * static_cast<size_t>(planes);
  size_t lineBytes = rowBytes * static_cast<size_t>(height);
  auto endsInside = [&](size_t decoded) {
    return PcxError("PCX data ends inside row " + std::to_string(decoded / rowBytes) + " of " +
                    std::to_string(height));
  };
  // The most the data can decode to (runs of 63 from every two bytes):
  // a header that claims more is refused before its rows are allocated,
  // so a small file cannot make the reader take gigabytes.
  size_t mostDecoded = encoding == EncodingRunLength
                           ? body.size() / 2 * layout::MaxRunLength + body.size() % 2
                           : body.size();
  if (lineBytes > mostDecoded) throw endsInside(mostDecoded);
  std::vector<uint8_t> lines(lineBytes);
  if (encoding == EncodingRunLength) {
    LineDecode d = decodeLine(body, lines);
    if (!d.complete) throw endsInside(d.decoded);
  } else {
    std::copy_n(body.begin(), lines.size(), lines.begin());
  }

  out.image = IndexedImage(width, height);
  unsigned mask = (1u << bitsPerPlane) - 1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &lines[static_cast<size_t>(y) * rowBytes];
    for (int x = 0; x < width; ++x) {
      unsigned value = 0;
      size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bitsPerPlane);
      unsigned shift = static_cast<unsigned>(8 - bitsPerPlane - static_cast<int>(bit % 8));
      for (int p = 0; p < planes; ++p) {
        unsigned sample = (row[static_cast<size_t>(p) * bytesPerLine + bit / 8] >> shift) & mask;
        value |= sample << (p * bitsPerPlane);
      }
      out.image.at(x, y) = static_cast<uint8_t>(value);
    }
  }
  return out;
}

}  // namespace showpic::format
