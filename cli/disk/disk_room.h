// How much a freshly formatted floppy holds, read from the BIOS parameter
// block mformat wrote into its boot sector, and whether a disk's files fit
// in it: their clusters in the data area, one entry each in the root
// directory (which has a fixed number of them on a FAT12 floppy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace showpic::cli::disk {

struct DiskRoom {
  std::size_t clusterBytes = 0;
  std::size_t clusters = 0;     // in the data area, all free on a new disk
  std::size_t rootEntries = 0;  // all free but the label's
};

// Throws CommandError when the boot sector holds no FAT12 floppy's BPB.
// `hasLabel`: the volume label takes one root directory entry.
DiskRoom roomOnNewDisk(std::span<const uint8_t> bootSector, bool hasLabel);

struct DiskFile {
  std::string name;  // as messages name it
  std::size_t bytes = 0;
};

// Throws CommandError naming the first file (in order) that does not fit
// after those before it, with how many of `pictures` fit and the room left
// after them. `formatName` names the disk in the message.
void checkFits(const std::vector<DiskFile>& files, std::size_t pictures, const DiskRoom& room,
               const std::string& formatName);

}  // namespace showpic::cli::disk
