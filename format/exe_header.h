// The executable (MZ) header DOS reads in front of a program's load image:
// its fields as stored, read in one place for the picture parser and the
// simulated PC's program loader, each of which checks them as it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace showpic::format {

struct ExeHeader {
  unsigned lastPageBytes = 0, pages = 0, relocations = 0, headerParagraphs = 0;
  unsigned minExtra = 0, maxExtra = 0, initialSs = 0, initialSp = 0, checksum = 0;
  unsigned initialIp = 0, initialCs = 0, relocationTable = 0, overlay = 0;
  // The file size these fields describe: what DOS loads, header included.
  size_t declaredFileBytes() const;
};

// The fields behind the signature. Throws FormatError when `file` ends
// before them (layout::ExeFixedHeaderBytes).
ExeHeader readExeFields(std::span<const uint8_t> file);

}  // namespace showpic::format
