// The floppy disk sizes of the IBM PC family that `showpic disk` writes,
// by the names a user gives them. What each size's boot sector holds
// (sectors, clusters, root directory, media byte) is mformat's to write:
// it knows the standard geometry of every size here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace showpic::cli::disk {

struct FloppyFormat {
  std::string_view name;   // as --format takes it
  int kilobytes;           // mformat -f: the capacity in KB of 1024 bytes
  std::string_view drive;  // the drive and disk it is
};

// In order of size. The first PC's single-sided 160k up to the 1.44M of
// the PS/2 and later ATs.
const std::vector<FloppyFormat>& floppyFormats();

// The names, in the table's order.
std::vector<std::string> floppyFormatNames();

// The format of that name (one of floppyFormatNames()); throws
// std::out_of_range for any other.
const FloppyFormat& findFloppyFormat(std::string_view name);

// The 360k of the XT's drive.
inline constexpr std::string_view DefaultFloppyFormat = "360k";

}  // namespace showpic::cli::disk
