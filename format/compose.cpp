#include "format/compose.h"

#include <algorithm>
#include <cstring>

#include "format/codec.h"
#include "format/little_endian.h"

namespace showpic::format {

namespace L = layout;

namespace {

// A near offset in the viewer's segment: the data offset field and the
// first row must be reachable with 16 bits.
constexpr size_t SegmentBytes = 0x10000;

void writeExeHeader(std::span<uint8_t> file, unsigned dataStart) {
  size_t size = file.size();
  size_t pages = (size + L::ExePageBytes - 1) / L::ExePageBytes;
  if (pages > L::ExeMaxPages)
    throw FormatError("the file would be " + std::to_string(size) + " bytes; an executable holds at most " +
                      std::to_string(static_cast<size_t>(L::ExeMaxPages) * L::ExePageBytes));
  std::fill_n(file.begin(), L::ExeHeaderBytes, uint8_t{0});
  writeLe16(file, L::ExeFieldSignature, L::ExeSignature);
  writeLe16(file, L::ExeFieldLastPageBytes, static_cast<unsigned>(size % L::ExePageBytes));
  writeLe16(file, L::ExeFieldPages, static_cast<unsigned>(pages));
  writeLe16(file, L::ExeFieldRelocations, 0);
  writeLe16(file, L::ExeFieldHeaderParagraphs, L::ExeHeaderParagraphs);
  writeLe16(file, L::ExeFieldMinExtra, L::ExeMinExtraParagraphs);
  writeLe16(file, L::ExeFieldMaxExtra, L::ExeMaxExtraParagraphs);
  writeLe16(file, L::ExeFieldInitialSs, (dataStart - L::StackBytes) / 16);
  writeLe16(file, L::ExeFieldInitialSp, L::ExeInitialSp);
  writeLe16(file, L::ExeFieldChecksum, 0);
  writeLe16(file, L::ExeFieldInitialIp, L::ExeInitialIp);
  writeLe16(file, L::ExeFieldInitialCs, L::ExeInitialCs);
  writeLe16(file, L::ExeFieldRelocationTable, L::ExeRelocationTableOffset);
  writeLe16(file, L::ExeFieldOverlay, 0);
}

}  // namespace

void validateViewerImage(std::span<const uint8_t> viewer) {
  if (viewer.size() < L::ViewerCodeOffset)
    throw FormatError("the viewer image is " + std::to_string(viewer.size()) +
                      " bytes, too short to hold the entry jump, header and palette (" +
                      std::to_string(L::ViewerCodeOffset) + " bytes)");
  if (viewer[L::EntryJumpOffset] != L::EntryJumpOpcode)
    throw FormatError("the viewer image does not start with a near jump (0xE9)");
  unsigned target = (L::EntryJumpBytes + readLe16(viewer, L::EntryJumpOffset + 1, "the entry jump")) & 0xFFFF;
  if (target < L::ViewerCodeOffset || target >= viewer.size())
    throw FormatError("the viewer image's entry jump leads to offset " + std::to_string(target) +
                      ", outside its code (" + std::to_string(L::ViewerCodeOffset) + " to " +
                      std::to_string(viewer.size() - 1) + ")");
  // The first row, up to the row size limit, must end inside the first
  // 64 KB of the load image.
  if (viewer.size() >= SegmentBytes ||
      L::dataStartFor(static_cast<unsigned>(viewer.size())) + L::MaxRowBytes > SegmentBytes)
    throw FormatError("the viewer image is " + std::to_string(viewer.size()) +
                      " bytes; with its stack and a first row of up to " + std::to_string(L::MaxRowBytes) +
                      " bytes it would not fit the first 64 KB");
}

void writeHeaderFields(std::span<uint8_t> image, const PictureHeader& h) {
  writeLe16(image, L::FieldSignature, h.signature);
  writeLe16(image, L::FieldVersionMajor, h.versionMajor);
  writeLe16(image, L::FieldVersionMinor, h.versionMinor);
  writeLe16(image, L::FieldDataOffset, h.dataOffset);
  writeLe16(image, L::FieldWidth, static_cast<unsigned>(h.width) & 0xFFFF);
  writeLe16(image, L::FieldHeight, static_cast<unsigned>(h.height) & 0xFFFF);
  writeLe16(image, L::FieldBytesPerLine, static_cast<unsigned>(h.bytesPerLine) & 0xFFFF);
  writeLe16(image, L::FieldBitsPerPixel, static_cast<unsigned>(h.bitsPerPixel) & 0xFFFF);
  writeLe16(image, L::FieldEncoding, h.encoding);
  requireBytes(image, L::FieldReserved, L::ReservedBytes + L::CreatorTextBytes, "the picture header");
  std::copy(h.reserved.begin(), h.reserved.end(), image.begin() + L::FieldReserved);
  std::copy(h.creatorText.begin(), h.creatorText.end(), image.begin() + L::FieldCreatorText);
}

void writePalette(std::span<uint8_t> image, const Palette& palette) {
  requireBytes(image, L::PaletteOffset, L::PaletteBytes, "the palette");
  for (size_t i = 0; i < palette.size(); ++i) {
    uint8_t* entry = &image[L::PaletteOffset + i * L::PaletteEntryBytes];
    entry[0] = palette[i].r;
    entry[1] = palette[i].g;
    entry[2] = palette[i].b;
  }
}

std::vector<uint8_t> compose(std::span<const uint8_t> viewer, const PictureHeader& picture, const Palette& palette,
                             std::span<const uint8_t> data) {
  validateViewerImage(viewer);
  validatePictureFields(picture);
  if (picture.encoding != L::EncodingRaw && picture.encoding != L::EncodingRunLength)
    throw FormatError("encoding is " + std::to_string(picture.encoding) + "; a maker writes 1 (raw) or 2 (run-length)");
  if (kindOf(picture.bitsPerPixel) == PictureKind::Planar &&
      picture.bytesPerLine != minimumBytesPerLine(picture.width, picture.bitsPerPixel))
    throw FormatError("bytesPerLine is " + std::to_string(picture.bytesPerLine) + "; a planar picture " +
                      std::to_string(picture.width) + " pixels wide stores its plane line length, " +
                      std::to_string(minimumBytesPerLine(picture.width, picture.bitsPerPixel)));

  DataScan scan = scanData(picture, data);
  if (!scan.complete(picture)) throw FormatError(scan.problem);
  if (scan.bytesUsed != data.size())
    throw FormatError("the picture data holds " + std::to_string(data.size() - scan.bytesUsed) + " bytes beyond its " +
                      std::to_string(picture.height) + " rows");
  if (scan.longestRowBytes > L::MaxRowBytes)
    throw FormatError("row " + std::to_string(scan.longestRow) + " takes " + std::to_string(scan.longestRowBytes) +
                      " bytes; the viewer reads rows of at most " + std::to_string(L::MaxRowBytes));

  const unsigned viewerEnd = static_cast<unsigned>(viewer.size());
  const unsigned dataStart = L::dataStartFor(viewerEnd);
  std::vector<uint8_t> file(L::ExeHeaderBytes + dataStart + data.size(), 0);
  std::span<uint8_t> image = std::span(file).subspan(L::ExeHeaderBytes);
  std::copy(viewer.begin(), viewer.end(), image.begin());

  PictureHeader stored;
  stored.dataOffset = L::storedDataOffsetFor(viewerEnd);
  stored.width = picture.width;
  stored.height = picture.height;
  stored.bytesPerLine = picture.bytesPerLine;
  stored.bitsPerPixel = picture.bitsPerPixel;
  stored.encoding = picture.encoding;
  std::memcpy(stored.creatorText.data(), L::CreatorText, sizeof L::CreatorText);
  writeHeaderFields(image, stored);

  Palette used{};
  size_t entries = std::min<size_t>(palette.size(), size_t{1} << picture.bitsPerPixel);
  std::copy_n(palette.begin(), entries, used.begin());
  writePalette(image, used);

  std::copy(data.begin(), data.end(), image.begin() + dataStart);
  writeExeHeader(file, dataStart);
  return file;
}

}  // namespace showpic::format
