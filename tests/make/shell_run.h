// Running a shell command from a test or a benchmark, measured.
#pragma once

#include <string>

namespace showpic::make::testing {

// A shell command run to its end: its exit status (-1 when a signal ended
// it), wall time, and the most memory it (or the program it became with
// exec) held at once.
struct ShellRun {
  int exitCode = -1;
  double seconds = 0;
  long peakKilobytes = 0;
};
ShellRun runShell(const std::string& command);

}  // namespace showpic::make::testing
