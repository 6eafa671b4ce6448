// Reading an input file the way a Unix tool should: the whole file, or a
// clear error that names the file and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace showpic::cli {

// Throws CommandError naming the file and the reason.
std::vector<uint8_t> readInputFile(const std::string& path);

// The first `maxBytes` of the file, or all of a shorter one: for a reader
// that needs no more, whatever follows.
std::vector<uint8_t> readInputHead(const std::string& path, std::size_t maxBytes);

}  // namespace showpic::cli
