// Floppy images written by Debian's mtools (mformat, mcopy), the
// well-kept implementation of FAT12: each is run as a program with its
// arguments, no shell in between, its standard input empty (so no
// question it might ask can wait for an answer).
#pragma once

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

}  // namespace showpic::cli::disk
