// Usage errors reported as the best Unix tools report them:
//
//   showpic make: error: unknown option '--taget' (did you mean '--target'?)
//   Usage: showpic make [OPTIONS] inputs...
//   Run 'showpic make --help' for more.
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace showpic::cli {

// The candidate that begins with `word`, else the one nearest to it by
// edit distance, or "" when none is
// near enough to be what the user meant.
std::string nearestWord(std::string_view word, const std::vector<std::string>& candidates);

// " (did you mean 'WORD'?)", or "" for no suggestion.
std::string didYouMean(const std::string& suggestion);

// CLI11's message turned into ours: an unknown option gets the nearest
// option of the subcommand, a value outside a set the nearest value.
std::string usageMessage(const CLI::App& command, const std::string& cli11Message);

// Checks for numeric options that word their refusal as a person would:
// "--jobs must be 1 or more, not 0", "--gamma must be a number from 0.1
// to 10, not 'abc'" (usageMessage joins CLI11's "NAME: " to the words).
CLI::Validator atLeast(long long least, long long most);
template <typename Number>
CLI::Validator atLeast(long long least) {
  constexpr auto most =
      std::min<unsigned long long>(std::numeric_limits<Number>::max(), std::numeric_limits<long long>::max());
  return atLeast(least, static_cast<long long>(most));
}
CLI::Validator within(double low, double high);

// A number as a person writes it: 0.1, 10, -100 (no trailing zeros).
std::string plainNumber(double value);

// Prints the error, the subcommand's usage line and where to find more.
void printUsageError(const CLI::App& command, const std::string& message, std::ostream& err);

// A failure as every command reports it, usage error or not: "showpic
// COMMAND: error: MESSAGE" ("showpic: error: ..." before a command is
// known), the message's control bytes escaped.
std::string errorLine(const std::string& command, const std::string& message);
// A warning in the same form: "showpic COMMAND: warning: MESSAGE".
std::string warningLine(const std::string& command, const std::string& message);

// The "Exit status" section of a subcommand's help.
std::string exitStatusSection(const std::vector<std::pair<std::string, std::string>>& statuses);

}  // namespace showpic::cli
