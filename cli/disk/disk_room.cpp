/*
 * Works out a new disk's free space from its boot sector, then plays through the copying of files
 * against it before any is copied. roomOnNewDisk() yields the DiskRoom that checkFits() counts
 * down in local copies. Both throw instead of returning a failure, so a normal return from
 * checkFits() means that everything fits.
 */
#include "cli/disk/disk_room.h"

#include "cli/command_error.h"

namespace showpic::cli::disk {
namespace {

// The BIOS parameter block of a DOS 2.0+ boot sector (little-endian).
namespace bpb {
constexpr std::size_t BytesPerSector = 11;     // 16 bits
constexpr std::size_t SectorsPerCluster = 13;  // 8 bits
constexpr std::size_t ReservedSectors = 14;    // 16 bits, the boot sector's
constexpr std::size_t FatCount = 16;           // 8 bits
constexpr std::size_t RootEntries = 17;        // 16 bits
constexpr std::size_t TotalSectors = 19;       // 16 bits (every floppy fits)
constexpr std::size_t SectorsPerFat = 22;      // 16 bits
constexpr std::size_t End = 24;
}  // namespace bpb

constexpr std::size_t DirectoryEntryBytes = 32;

std::size_t word(std::span<const uint8_t> b, std::size_t at) { return b[at] | (std::size_t{b[at + 1]} << 8); }

std::string sizeText(std::size_t bytes) {
  // Larger sizes are rounded down to whole KB: 11263 bytes reads as "10 KB".
  if (bytes < 10 * 1024) return std::to_string(bytes) + " bytes";
  return std::to_string(bytes / 1024) + " KB";
}

std::string picturesText(std::size_t n) { return std::to_string(n) + (n == 1 ? " picture" : " pictures"); }

}  // namespace

DiskRoom roomOnNewDisk(std::span<const uint8_t> bootSector, bool hasLabel) {
  if (bootSector.size() < bpb::End) throw CommandError("mformat wrote no boot sector");
  const std::size_t sectorBytes = word(bootSector, bpb::BytesPerSector);
  const std::size_t perCluster = bootSector[bpb::SectorsPerCluster];
  const std::size_t rootEntries = word(bootSector, bpb::RootEntries);
  // Rounds up to whole sectors: 112 entries of 32 bytes are 3584 bytes, 7 sectors of 512. A zero
  // sector size skips the division here and is rejected below.
  const std::size_t rootSectors = sectorBytes ? (rootEntries * DirectoryEntryBytes + sectorBytes - 1) / sectorBytes : 0;
  const std::size_t metaSectors = word(bootSector, bpb::ReservedSectors) +
                                  bootSector[bpb::FatCount] * word(bootSector, bpb::SectorsPerFat) + rootSectors;
  const std::size_t total = word(bootSector, bpb::TotalSectors);
  // These checks must precede the arithmetic below: total - metaSectors is unsigned and would
  // wrap, and perCluster divides.
  if (sectorBytes == 0 || perCluster == 0 || rootEntries == 0 || total <= metaSectors)
    throw CommandError("mformat wrote a boot sector that describes no floppy disk");
  DiskRoom room;
  room.clusterBytes = sectorBytes * perCluster;
  // With 720 sectors, 12 of them taken and 2 to a cluster, 354 clusters remain; an odd sector left
  // over is unusable.
  room.clusters = (total - metaSectors) / perCluster;
  room.rootEntries = rootEntries - (hasLabel ? 1 : 0);
  return room;
}

void checkFits(const std::vector<DiskFile>& files, std::size_t pictures, const DiskRoom& room,
               const std::string& formatName) {
  std::size_t clusters = room.clusters, entries = room.rootEntries;
  // The files other than pictures must come first in the list, and pictures must not exceed its
  // length, or this wraps.
  const std::size_t others = files.size() - pictures;  // SHOW.BAT, before the pictures
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A file takes whole clusters: 1025 bytes need two of 1024. An empty file needs none, but
    // still uses a directory entry.
    const std::size_t needs = (files[i].bytes + room.clusterBytes - 1) / room.clusterBytes;
    if (needs <= clusters && entries > 0) {
      clusters -= needs;
      --entries;
      continue;
    }
    // All files before index i fitted, so with one other file a failure at index 3 means 2
    // pictures fit.
    const std::size_t fitted = i > others ? i - others : 0;
    const std::string why = entries == 0 ? "the root directory of a " + formatName + " disk is full (it holds " +
                                               std::to_string(room.rootEntries) + " files)"
                                         : "it needs " + sizeText(needs * room.clusterBytes) + " on the disk";
    throw CommandError(files[i].name + " does not fit on a " + formatName + " disk: " + why + "; " +
                       std::to_string(fitted) + " of the " + picturesText(pictures) + " fit, with " +
                       sizeText(clusters * room.clusterBytes) +
                       " left after them (a larger --format, or fewer pictures)");
  }
}

}  // namespace showpic::cli::disk
