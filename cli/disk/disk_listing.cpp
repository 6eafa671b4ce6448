/*
 * Recognises a floppy image by its exact length and boot signature, then reads the label straight
 * from the bytes and the files through mtools. The cheap checks come first, so no tool is started
 * for other input. The bytes must be the contents of the file that the image path names, since the
 * two sources are combined in one listing.
 */
#include "cli/disk/disk_listing.h"

#include "cli/disk/floppy_formats.h"
#include "cli/disk/mtools.h"

namespace showpic::cli::disk {
namespace {

// The boot sector's signature, and where DOS 4.0's extended parameter
// block keeps the volume label (when its signature byte is 29h).
constexpr std::size_t SignatureAt = 510;
constexpr uint8_t Signature[] = {0x55, 0xAA};
constexpr std::size_t ExtendedSignatureAt = 38;
constexpr uint8_t ExtendedSignature = 0x29;
constexpr std::size_t LabelAt = 43;
constexpr std::size_t LabelBytes = 11;
constexpr std::string_view NoLabel = "NO NAME";

const FloppyFormat* formatOfSize(std::size_t bytes) {
  for (const FloppyFormat& f : floppyFormats())
    if (bytes == static_cast<std::size_t>(f.kilobytes) * 1024) return &f;
  return nullptr;
}

std::string labelOf(std::span<const uint8_t> bootSector) {
  if (bootSector[ExtendedSignatureAt] != ExtendedSignature) return "";
  std::string label(bootSector.begin() + LabelAt, bootSector.begin() + LabelAt + LabelBytes);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  // DOS stores NO NAME in this field on a disk without a label, so it counts as none.
  return label == NoLabel ? "" : label;
}

}  // namespace

std::optional<DiskListing> listDiskImage(const std::string& image, std::span<const uint8_t> bytes) {
  const FloppyFormat* format = formatOfSize(bytes.size());
  // The size test must stay first: it guarantees at least 160 KB, which keeps these reads and
  // those in labelOf() within the span.
  if (!format || bytes[SignatureAt] != Signature[0] || bytes[SignatureAt + 1] != Signature[1]) return std::nullopt;
  DiskListing listing{std::string(format->name), labelOf(bytes), {}};
  for (const std::string& name : filesInImage(image)) listing.files.push_back({name, readFromImage(image, name)});
  return listing;
}

}  // namespace showpic::cli::disk
