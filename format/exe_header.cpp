/*
 * Reads the executable header's fields as they are stored, leaving checks of their values to the
 * caller, and works out the file size they describe.
 */
#include "format/exe_header.h"

#include "format/layout.h"
#include "format/little_endian.h"

namespace showpic::format {

namespace L = layout;

// The signature is not looked at, so a file without one is read all the same.
ExeHeader readExeFields(std::span<const uint8_t> file) {
  auto field = [&](unsigned offset) { return readLe16(file, offset, "the executable header"); };
  ExeHeader h;
  h.lastPageBytes = field(L::ExeFieldLastPageBytes);
  h.pages = field(L::ExeFieldPages);
  h.relocations = field(L::ExeFieldRelocations);
  h.headerParagraphs = field(L::ExeFieldHeaderParagraphs);
  h.minExtra = field(L::ExeFieldMinExtra);
  h.maxExtra = field(L::ExeFieldMaxExtra);
  h.initialSs = field(L::ExeFieldInitialSs);
  h.initialSp = field(L::ExeFieldInitialSp);
  h.checksum = field(L::ExeFieldChecksum);
  h.initialIp = field(L::ExeFieldInitialIp);
  h.initialCs = field(L::ExeFieldInitialCs);
  h.relocationTable = field(L::ExeFieldRelocationTable);
  h.overlay = field(L::ExeFieldOverlay);
  return h;
}

size_t ExeHeader::declaredFileBytes() const {
  const size_t full = static_cast<size_t>(pages) * L::ExePageBytes;
  // Zero means a full last page: 2 pages are 1024 bytes, but with 488 they are 1024 - 512 + 488 =
  // 1000.
  return lastPageBytes == 0 ? full : full - L::ExePageBytes + lastPageBytes;
}

}  // namespace showpic::format
