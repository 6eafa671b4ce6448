// The run-length byte code of the picture data (the PCX scheme): a byte
// with both top bits set is a run of (byte & 0x3F) copies of the next byte;
// any other byte is one pixel byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace showpic::format {

// Appends the codes of one line to `out`: runs of 1..63 equal bytes as
// 0xC0|n and the value, single bytes below 0xC0 as themselves, and a byte
// of 0xC0 or more always as a run (a run of one when it stands alone).
void appendEncodedLine(std::span<const uint8_t> line, std::vector<uint8_t>& out);
std::vector<uint8_t> encodeLine(std::span<const uint8_t> line);
// The bytes appendEncodedLine takes for `line`, without making them.
size_t encodedLineBytes(std::span<const uint8_t> line);

struct LineDecode {
  size_t codeBytes = 0;   // bytes of `codes` the line took
  size_t decoded = 0;     // positions of the line decoded
  bool complete = false;  // false: the codes ran out before the line was full
};

// Decodes one line of line.size() bytes from the start of `codes`, as the
// viewer does: whole codes are read until the decoded length reaches the
// line length or passes it. A run that passes the line end is cut there and
// its surplus dropped; the next line starts with the next code byte. A run
// of count 0 (0xC0 and a value byte; pictures never hold one, hostile
// files may) stores nothing and takes one position of the line, so the line
// ends one code sooner; the bytes after it are not moved along, and the
// last byte of the line keeps what it held (0 on the screen the mode set
// cleared, and in the cleared lines the picture decoder uses). Never reads
// past `codes`; an incomplete line leaves the rest of `line` as it was.
LineDecode decodeLine(std::span<const uint8_t> codes, std::span<uint8_t> line);

}  // namespace showpic::format
