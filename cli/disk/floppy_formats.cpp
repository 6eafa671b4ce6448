/*
 * Keeps the floppy sizes in one table that both the list of names and the lookup by name read, so
 * a new row reaches both.
 */
#include "cli/disk/floppy_formats.h"

#include <stdexcept>

namespace showpic::cli::disk {

const std::vector<FloppyFormat>& floppyFormats() {
  // Built once and never changed, so references and pointers into it stay valid after the call
  // that returned them.
  static const std::vector<FloppyFormat> formats = {
      {"160k", 160, "5.25\" single-sided, 8 sectors a track (the first PC)"},
      {"180k", 180, "5.25\" single-sided, 9 sectors a track"},
      {"320k", 320, "5.25\" double-sided, 8 sectors a track"},
      {"360k", 360, "5.25\" double-sided double density (the XT)"},
      {"720k", 720, "3.5\" double density"},
      {"1.2m", 1200, "5.25\" high density (the AT)"},
      {"1.44m", 1440, "3.5\" high density"},
  };
  return formats;
}

std::vector<std::string> floppyFormatNames() {
  std::vector<std::string> names;
  for (const FloppyFormat& f : floppyFormats()) names.emplace_back(f.name);
  return names;
}

// The match is exact, including case: "360K" does not find "360k" and throws.
const FloppyFormat& findFloppyFormat(std::string_view name) {
  for (const FloppyFormat& f : floppyFormats())
    if (f.name == name) return f;
  throw std::out_of_range("no floppy format " + std::string(name));
}

}  // namespace showpic::cli::disk
