// How a subcommand fails: a message for the user and the exit status of
// `showpic`. Subcommands throw; main prints "showpic COMMAND: error:
// <message>" once.
#pragma once

#include <stdexcept>
#include <string>

#include "files/file_error.h"

namespace showpic::cli {

// Exit statuses of `showpic make`, `info` and `extract`.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;  // bad input file, output not written, ...
inline constexpr int ExitUsage = 2;    // the command line itself is wrong

// `showpic run` ends with the DOS program's own exit code, so its own
// statuses lie at the top of the range, where no key's character code
// a viewer hands back falls (those are 0 to 127 on a PC keyboard).
namespace run_status {
inline constexpr int Usage = 250;          // the command line is wrong
inline constexpr int NotRun = 251;         // file unreadable, not a DOS program, an output not writable
inline constexpr int WaitingForKey = 252;  // the program waits for a key the script does not give
inline constexpr int Budget = 253;         // stopped by the instruction budget, the virtual-time or the console limit
inline constexpr int Fault = 254;          // processor fault: exception, a hang, an instruction the processor lacks
inline constexpr int Unsupported = 255;    // a DOS or BIOS call the simulated PC does not provide
}  // namespace run_status

class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& message, int exitCode = ExitFailure)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// A library's error as a command reports it: the library's message, led
// by the name of the file the command handed it as bytes when the library
// could not tell which file it was about (file() is empty). A library
// that read a named file, or wrote one, has named it itself.
inline std::string reportedMessage(const FileError& error, const std::string& input) {
  return error.file().empty() ? input + ": " + error.what() : error.what();
}

// A command line the subcommand cannot use, found after CLI11 has parsed
// it (e.g. a key script that does not parse): reported like CLI11's own
// usage errors, with the subcommand's usage line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace showpic::cli
