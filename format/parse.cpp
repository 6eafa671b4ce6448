#include "format/parse.h"

#include <algorithm>

#include "format/hex.h"
#include "format/little_endian.h"

namespace showpic::format {

namespace L = layout;

namespace {

ExeHeader readExeHeader(std::span<const uint8_t> file) {
  if (file.size() < L::ExeHeaderBytes)
    throw FormatError("the file is " + std::to_string(file.size()) + " bytes, shorter than the " +
                      std::to_string(L::ExeHeaderBytes) + "-byte executable header");
  unsigned signature = readLe16(file, L::ExeFieldSignature, "the executable signature");
  if (signature != L::ExeSignature)
    throw FormatError("not an MS-DOS executable: the signature is " + hex(signature) + ", not \"MZ\"");
  return readExeFields(file);
}

void checkExeHeader(const ExeHeader& h, size_t fileBytes, std::vector<std::string>& warnings) {
  if (h.headerParagraphs != L::ExeHeaderParagraphs)
    throw FormatError("the executable header size is " + std::to_string(h.headerParagraphs) +
                      " paragraphs; a self-displaying picture has " + std::to_string(L::ExeHeaderParagraphs));
  if (h.lastPageBytes >= L::ExePageBytes)
    throw FormatError("the executable header's last-page byte count is " + std::to_string(h.lastPageBytes) +
                      "; it must be below " + std::to_string(L::ExePageBytes));
  if (h.pages == 0) throw FormatError("the executable header's page count is 0");
  size_t declared = h.declaredFileBytes();
  if (declared < L::ExeHeaderBytes)
    throw FormatError("the executable header's page counts describe " + std::to_string(declared) +
                      " bytes, less than the header itself");
  if (declared > fileBytes)
    throw FormatError("the file is truncated: its executable header describes " + std::to_string(declared) +
                      " bytes, the file has " + std::to_string(fileBytes));
  if (declared < fileBytes)
    warnings.push_back(std::to_string(fileBytes - declared) +
                       " bytes behind the program image are not loaded by DOS and were ignored");
  if (h.relocations != 0)
    throw FormatError("the executable has " + std::to_string(h.relocations) +
                      " relocation entries; a self-displaying picture has none");
  if (h.initialCs != L::ExeInitialCs || h.initialIp != L::ExeInitialIp)
    throw FormatError("the initial CS:IP is " + hex(h.initialCs) + ":" + hex(h.initialIp) +
                      "; a self-displaying picture starts at its entry jump, 0000:0000");
  if (h.initialSp != L::ExeInitialSp)
    throw FormatError("the initial SP is " + hex(h.initialSp) + "; a self-displaying picture has " +
                      hex(L::ExeInitialSp) + " (its stack ends where the picture data starts)");
  if (h.minExtra != L::ExeMinExtraParagraphs)
    warnings.push_back("the executable asks for " + std::to_string(h.minExtra) +
                       " extra paragraphs of memory; a self-displaying picture needs none");
}

PictureHeader readPictureHeader(std::span<const uint8_t> image) {
  PictureHeader h;
  h.signature = readLe16(image, L::FieldSignature, "the picture header");
  h.versionMajor = readLe16(image, L::FieldVersionMajor, "the picture header");
  h.versionMinor = readLe16(image, L::FieldVersionMinor, "the picture header");
  h.dataOffset = readLe16(image, L::FieldDataOffset, "the picture header");
  h.width = readLe16Signed(image, L::FieldWidth, "the picture header");
  h.height = readLe16Signed(image, L::FieldHeight, "the picture header");
  h.bytesPerLine = readLe16Signed(image, L::FieldBytesPerLine, "the picture header");
  h.bitsPerPixel = readLe16Signed(image, L::FieldBitsPerPixel, "the picture header");
  h.encoding = readLe16(image, L::FieldEncoding, "the picture header");
  requireBytes(image, L::FieldReserved, L::ReservedBytes + L::CreatorTextBytes, "the picture header");
  std::copy_n(image.begin() + L::FieldReserved, L::ReservedBytes, h.reserved.begin());
  std::copy_n(image.begin() + L::FieldCreatorText, L::CreatorTextBytes, h.creatorText.begin());
  return h;
}

Palette readPalette(std::span<const uint8_t> image) {
  requireBytes(image, L::PaletteOffset, L::PaletteBytes, "the palette");
  Palette palette;
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint8_t* entry = &image[L::PaletteOffset + i * L::PaletteEntryBytes];
    palette[i] = {entry[0], entry[1], entry[2]};
  }
  return palette;
}

void checkPictureHeader(const PictureHeader& h, std::vector<std::string>& warnings) {
  if (h.signature != L::HeaderSignature)
    throw FormatError("not a self-displaying picture: the header signature is " + hex(h.signature) + ", not " +
                      hex(L::HeaderSignature));
  if (h.versionMajor != L::ViewerVersionMajor || h.versionMinor != L::ViewerVersionMinor)
    warnings.push_back("the viewer version field reads " + std::to_string(h.versionMajor) + "." +
                       std::to_string(h.versionMinor) + ", not " + std::to_string(L::ViewerVersionMajor) + "." +
                       std::to_string(L::ViewerVersionMinor));
  validatePictureFields(h);
  if (kindOf(h.bitsPerPixel) == PictureKind::Planar && h.bytesPerLine != minimumBytesPerLine(h.width, h.bitsPerPixel))
    warnings.push_back("bytesPerLine is " + std::to_string(h.bytesPerLine) + " where a planar picture " +
                       std::to_string(h.width) + " pixels wide stores " +
                       std::to_string(minimumBytesPerLine(h.width, h.bitsPerPixel)) +
                       "; the viewer takes plane lines from the width and ignores it");
  if (h.encoding != L::EncodingRaw && h.encoding != L::EncodingRunLength)
    warnings.push_back("encoding is " + std::to_string(h.encoding) + ", which the viewer reads as raw data");
}

}  // namespace

size_t ParsedPicture::dataFileOffset() const { return L::ExeHeaderBytes + dataStart; }

ParsedPicture parse(std::span<const uint8_t> file, ParseOptions options) {
  ParsedPicture p;
  p.fileBytes = file.size();
  p.exe = readExeHeader(file);
  checkExeHeader(p.exe, file.size(), p.warnings);
  std::span<const uint8_t> image = file.subspan(L::ExeHeaderBytes, p.exe.declaredFileBytes() - L::ExeHeaderBytes);
  p.loadImageBytes = image.size();
  if (image.size() < L::ViewerCodeOffset)
    throw FormatError("the program image is " + std::to_string(image.size()) +
                      " bytes; it ends inside the picture header or palette (" + std::to_string(L::ViewerCodeOffset) +
                      " bytes)");

  if (image[L::EntryJumpOffset] != L::EntryJumpOpcode)
    throw FormatError("the program does not start with a near jump (0xE9) past the picture header; it starts with " +
                      hex(image[L::EntryJumpOffset], 2));
  p.header = readPictureHeader(image);
  checkPictureHeader(p.header, p.warnings);
  p.palette = readPalette(image);

  // The stack's top (SS:SP) is the data start.
  size_t dataStart = static_cast<size_t>(p.exe.initialSs) * 16 + L::StackBytes;
  if (dataStart < L::ViewerCodeOffset + L::StackBytes)
    throw FormatError("the initial SS " + hex(p.exe.initialSs) + " puts the picture data at image offset " +
                      hex(static_cast<unsigned>(dataStart)) + ", inside the picture header and palette");
  if (dataStart > image.size())
    throw FormatError("the initial SS " + hex(p.exe.initialSs) + " puts the picture data at image offset " +
                      hex(static_cast<unsigned>(dataStart)) + ", beyond the end of the program image (" +
                      std::to_string(image.size()) + " bytes)");
  p.dataStart = static_cast<unsigned>(dataStart);

  p.entryTarget = (L::EntryJumpBytes + readLe16(image, L::EntryJumpOffset + 1, "the entry jump")) & 0xFFFF;
  if (p.entryTarget < L::ViewerCodeOffset || p.entryTarget >= p.dataStart - L::StackBytes)
    throw FormatError("the entry jump leads to image offset " + hex(p.entryTarget) + ", outside the viewer's code (" +
                      hex(L::ViewerCodeOffset) + " up to " + hex(p.dataStart - L::StackBytes) + ")");

  // Makers store viewerEnd + 512 before alignment; the viewer recomputes it,
  // so a disagreement is only worth a warning.
  if (((p.header.dataOffset + 15u) & ~15u) == p.dataStart && p.header.dataOffset >= L::ViewerCodeOffset + L::StackBytes)
    p.viewerEnd = p.header.dataOffset - L::StackBytes;
  else
    p.warnings.push_back("the dataOffset field holds " + hex(p.header.dataOffset) +
                         ", which does not match the data start " + hex(p.dataStart) +
                         " given by the executable header (the viewer ignores the stored value)");
  auto stack = image.subspan(p.dataStart - L::StackBytes, L::StackBytes);
  if (std::any_of(stack.begin(), stack.end(), [](uint8_t b) { return b != 0; }))
    p.warnings.push_back("the 512-byte stack area below the data start is not zero; the initial SS may be wrong");

  p.data.assign(image.begin() + p.dataStart, image.end());
  p.scan = scanData(p.header, p.data);
  if (!p.dataComplete()) {
    if (options.requireCompleteData) throw FormatError(p.scan.problem);
  } else if (p.scan.bytesUsed < p.data.size()) {
    p.warnings.push_back(std::to_string(p.data.size() - p.scan.bytesUsed) +
                         " bytes of data follow the last row and are never shown");
  }
  if (p.scan.longestRowBytes > L::MaxRowBytes)
    p.warnings.push_back("row " + std::to_string(p.scan.longestRow) + " takes " +
                         std::to_string(p.scan.longestRowBytes) + " bytes, more than the " +
                         std::to_string(L::MaxRowBytes) + " the viewer can read in one window");
  return p;
}

}  // namespace showpic::format
