// Reading an input file the way a Unix tool should: the whole file, or a
// clear error that names the file and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace showpic::cli {

// Throws CommandError naming the file and the reason.
std::vector<uint8_t> readInputFile(const std::string& path);

}  // namespace showpic::cli
