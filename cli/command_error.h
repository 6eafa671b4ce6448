// How a subcommand fails: a message for the user and the exit status of
// `showpic`. Subcommands throw; main prints "showpic: <message>" once.
#pragma once

#include <stdexcept>
#include <string>

namespace showpic::cli {

// Exit statuses of `showpic`.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;    // bad input file, output not written, ...
inline constexpr int ExitUsage = 2;      // the command line itself is wrong
inline constexpr int ExitRunFailed = 3;  // `run`: the simulated PC did not end the run normally

class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& message, int exitCode = ExitFailure)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

}  // namespace showpic::cli
