// Floppy images written by Debian's mtools (mformat, mcopy), the
// well-kept implementation of FAT12: each is run as a program with its
// arguments, no shell in between, its standard input empty (so no
// question it might ask can wait for an answer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/disk/floppy_formats.h"

namespace showpic::cli::disk {

// Creates `image` (which must not exist) as an empty formatted floppy of
// `format`, with the volume label `label` (none when empty). Throws
// CommandError with the tool's own message when it fails or is missing.
void formatImage(const std::filesystem::path& image, const FloppyFormat& format, const std::string& label);

// Copies `files` into the root directory of `image`, in their order and
// under their own names (which must be DOS 8.3 names).
void copyIntoImage(const std::filesystem::path& image, const std::vector<std::filesystem::path>& files);

// The DOS names of the files in the root directory of `image`, in its
// order (mdir -b), and the bytes of one of them (mcopy to standard
// output). Throw CommandError as above.
std::vector<std::string> filesInImage(const std::filesystem::path& image);
std::vector<uint8_t> readFromImage(const std::filesystem::path& image, const std::string& dosName);

}  // namespace showpic::cli::disk
