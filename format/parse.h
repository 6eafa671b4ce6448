// Reading a self-displaying picture back: every field of the executable
// header and the picture header is checked, with an error naming the field.
// Files made by other producers of the format parse too: their viewer may
// have another length, so the data start is taken from the executable
// header's initial SS (the stack sits right below the data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/codec.h"
#include "format/exe_header.h"
#include "format/picture.h"

namespace showpic::format {

struct ParsedPicture {
  ExeHeader exe;
  PictureHeader header;
  Palette palette{};
  size_t fileBytes = 0;       // the whole file
  size_t loadImageBytes = 0;  // what DOS loads behind the executable header
  unsigned dataStart = 0;     // image offset of the picture data
  unsigned entryTarget = 0;   // image offset the entry jump leads to
  // The viewer's length, when the stored data offset agrees with the data start.
  std::optional<unsigned> viewerEnd;
  std::vector<uint8_t> data;          // from the data start to the end of the load image
  DataScan scan;                      // the rows the data holds
  std::vector<std::string> warnings;  // inconsistencies that do not stop a viewer

  size_t dataFileOffset() const;
  bool dataComplete() const { return scan.complete(header); }
};

struct ParseOptions {
  // When false, a file whose data ends before the header's last row parses,
  // with scan telling how far the data goes (for `info`).
  bool requireCompleteData = true;
};

// Throws FormatError with a message naming the field at fault.
ParsedPicture parse(std::span<const uint8_t> file, ParseOptions options = {});

inline IndexedImage decodePicture(const ParsedPicture& p, Extent extent = Extent::Picture) {
  return decodePicture(p.header, p.data, extent);
}

}  // namespace showpic::format
