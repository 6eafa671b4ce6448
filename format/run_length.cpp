#include "format/run_length.h"

#include "format/layout.h"

namespace showpic::format {

namespace L = layout;

namespace {

// Calls onCode(value, run) for each code of the line: runs of up to
// MaxRunLength equal bytes, left to right.
template <typename OnCode>
void forEachCode(std::span<const uint8_t> line, OnCode onCode) {
  size_t i = 0;
  while (i < line.size()) {
    uint8_t value = line[i];
    size_t run = 1;
    while (i + run < line.size() && run < L::MaxRunLength && line[i + run] == value) ++run;
    onCode(value, run);
    i += run;
  }
}

// A lone byte below 0xC0 is stored as itself; anything else as a count
// byte and the value.
bool storedAlone(uint8_t value, size_t run) { return run == 1 && (value & L::RunFlagMask) != L::RunFlagMask; }

}  // namespace

void appendEncodedLine(std::span<const uint8_t> line, std::vector<uint8_t>& out) {
  forEachCode(line, [&](uint8_t value, size_t run) {
    if (!storedAlone(value, run)) out.push_back(static_cast<uint8_t>(L::RunFlagMask | run));
    out.push_back(value);
  });
}

size_t encodedLineBytes(std::span<const uint8_t> line) {
  size_t bytes = 0;
  forEachCode(line, [&](uint8_t value, size_t run) { bytes += storedAlone(value, run) ? 1 : 2; });
  return bytes;
}

std::vector<uint8_t> encodeLine(std::span<const uint8_t> line) {
  std::vector<uint8_t> out;
  appendEncodedLine(line, out);
  return out;
}

LineDecode decodeLine(std::span<const uint8_t> codes, std::span<uint8_t> line) {
  size_t decoded = 0;  // positions of the line decoded
  size_t stored = 0;   // bytes stored, from the line's start; at most `decoded`
  size_t pos = 0;
  while (decoded < line.size()) {
    if (pos >= codes.size()) return {pos, decoded, false};
    uint8_t code = codes[pos++];
    if ((code & L::RunFlagMask) == L::RunFlagMask) {
      if (pos >= codes.size()) return {pos, decoded, false};
      uint8_t value = codes[pos++];
      size_t count = code & L::RunCountMask;
      if (count == 0) ++decoded;  // a position, nothing stored
      for (size_t k = 0; k < count && decoded < line.size(); ++k, ++decoded) line[stored++] = value;
    } else {
      line[stored++] = code;
      ++decoded;
    }
  }
  return {pos, decoded, true};
}

}  // namespace showpic::format
