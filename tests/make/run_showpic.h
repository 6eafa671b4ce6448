// Running the real `showpic` binary from tests, as a user would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "format/parse.h"
#include "tests/files/scratch_dir.h"
#include "tests/make/shell_run.h"

namespace showpic::make::testing {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
  long peakKilobytes = 0;  // the most memory the run held at once
};

// Runs showpic in `dir` with the arguments; its output goes to files
// outside `dir`, so that `dir` holds only what showpic wrote.
Outcome showpic(const files::testing::ScratchDir& dir, const std::vector<std::string>& args);

std::string slurp(const std::filesystem::path& path);
format::ParsedPicture parsedFile(const std::filesystem::path& path);

}  // namespace showpic::make::testing
