// The Debian tools that check a floppy image independently of the one
// that wrote it: fsck.fat (dosfstools) and mdir/mtype (mtools).
#pragma once

#include <filesystem>
#include <string>

namespace showpic::disk::testing {

struct ToolRun {
  int exitCode = -1;
  std::string out;  // standard output and error together
};

// Runs `command` (a shell command line) to its end.
ToolRun runTool(const std::string& command);

// Empty when fsck.fat, mdir and mtype are installed; else which are not.
std::string missingTools();

ToolRun fsckFat(const std::filesystem::path& image);  // fsck.fat -n: check, change nothing
ToolRun mdir(const std::filesystem::path& image);     // the root directory, DOS's way
std::string mtype(const std::filesystem::path& image, const std::string& dosName);  // one file's bytes

}  // namespace showpic::disk::testing

#define SKIP_WITHOUT_DISK_TOOLS()                                                               \
  do {                                                                                          \
    if (const std::string missing = ::showpic::disk::testing::missingTools(); !missing.empty()) \
      GTEST_SKIP() << "disk image tests need " << missing << " (mtools, dosfstools)";           \
  } while (0)
