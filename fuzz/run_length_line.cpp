// Fuzz target: one run-length line. The first two bytes give the line
// length (little-endian), the rest are codes. Decoding never reads past
// the codes, and a completed line encodes back to codes that decode to it.
#include <vector>

#include "format/run_length.h"
#include "fuzz/check.h"
#include "fuzz/targets.h"

namespace showpic::fuzz {

namespace {
constexpr std::size_t LengthBytes = 2;
}

void runLengthLine(std::span<const std::uint8_t> input) {
  if (input.size() < LengthBytes) return;
  std::size_t length = static_cast<std::size_t>(input[0] | input[1] << 8);
  std::span<const std::uint8_t> codes = input.subspan(LengthBytes);

  std::vector<std::uint8_t> line(length, 0);
  format::LineDecode d = format::decodeLine(codes, line);
  check(d.codeBytes <= codes.size(), "decoding reads no further than the codes");
  check(d.decoded <= length, "decoding fills no more than the line");
  check(d.complete == (d.decoded == length), "a line is complete exactly when it is full");
  if (!d.complete) return;

  std::vector<std::uint8_t> encoded = format::encodeLine(line);
  std::vector<std::uint8_t> again(length, 0);
  format::LineDecode e = format::decodeLine(encoded, again);
  check(e.complete && e.codeBytes == encoded.size() && again == line,
        "an encoded line decodes to itself using all of its codes");
}

}  // namespace showpic::fuzz
