// What a floppy image holds, for `showpic info` on a disk that `showpic
// disk` (or anything else) wrote: its size, its label and the files in
// its root directory with their bytes, read with mtools.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace showpic::cli::disk {

struct DiskFileBytes {
  std::string name;  // its DOS name
  std::vector<uint8_t> bytes;
};

struct DiskListing {
  std::string format;  // as --format names it
  std::string label;   // "" for none
  std::vector<DiskFileBytes> files;
};

// Nothing when `bytes` are no floppy image of a standard size (with a boot
// sector); else what it holds. Throws CommandError when mtools cannot read it.
std::optional<DiskListing> listDiskImage(const std::string& image, std::span<const uint8_t> bytes);

}  // namespace showpic::cli::disk
