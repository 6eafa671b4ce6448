// Reading input files and writing output files the way a Unix tool should:
// clear errors that name the file, and no partial or clobbered output.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace showpic::cli {

// The whole file. Throws CommandError naming the file and the reason.
std::vector<uint8_t> readInputFile(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, then renames it into
// place, so that readers see the old file or the whole new one and a
// failure leaves nothing behind. Unless `overwrite` is set, an existing
// `path` is left alone and reported (also when it appears meanwhile).
// Throws CommandError.
void writeOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool overwrite);

}  // namespace showpic::cli
