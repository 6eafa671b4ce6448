#include "cli/usage.h"

#include "cli/control_bytes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <regex>

namespace showpic::cli {

namespace {

size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Every spelling of the command's options: "--target", "-t", ...
std::vector<std::string> optionSpellings(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& n : option->get_lnames()) names.push_back("--" + n);
    for (const std::string& n : option->get_snames()) names.push_back("-" + n);
  }
  return names;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

CLI::Validator atLeast(long long least, long long most) {
  const std::string bound = std::to_string(least) + " or more";
  return CLI::Validator(
      [least, most, bound](const std::string& text) -> std::string {
        long long value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool whole = end == text.data() + text.size() && !text.empty();
        if (whole && ((ec == std::errc::result_out_of_range && text[0] != '-') || (ec == std::errc() && value > most)))
          return "must be " + bound + ", at most " + std::to_string(most) + ", not " + text;
        if (ec != std::errc() || !whole) return "must be a whole number, " + bound + ", not '" + text + "'";
        if (value < least) return "must be " + bound + ", not " + text;
        return "";
      },
      "NUMBER >= " + std::to_string(least));
}

CLI::Validator within(double low, double high) {
  const std::string range = "from " + plainNumber(low) + " to " + plainNumber(high);
  return CLI::Validator(
      [low, high, range](const std::string& text) -> std::string {
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
          return "must be a number " + range + ", not '" + text + "'";
        if (value < low || value > high) return "must be " + range + ", not " + text;
        return "";
      },
      "NUMBER in " + plainNumber(low) + ".." + plainNumber(high));
}

std::string plainNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string didYouMean(const std::string& suggestion) {
  return suggestion.empty() ? "" : " (did you mean '" + suggestion + "'?)";
}

std::string nearestWord(std::string_view word, const std::vector<std::string>& candidates) {
  // A word cut short ("ega" for "ega16") means the candidate it begins.
  std::string best;
  for (const std::string& c : candidates)
    if (!word.empty() && c.starts_with(word) && (best.empty() || c.size() < best.size())) best = c;
  if (!best.empty()) return best;
  size_t bestDistance = std::max<size_t>(2, word.size() / 3) + 1;
  for (const std::string& c : candidates) {
    const size_t d = editDistance(word, c);
    if (d < bestDistance) bestDistance = d, best = c;
  }
  return best;
}

std::string usageMessage(const CLI::App& command, const std::string& message) {
  static const std::regex notExpected(R"(The following arguments? (was|were) not expected: (.*))");
  static const std::regex notInSet(R"((\S+): (.*) not in \{(.*)\})");
  static const std::regex ourCheck(R"((-\S+): (must .*))");
  static const std::regex notConverted(R"(Could not convert: (\S+) = (.*))");
  std::smatch m;
  if (std::regex_match(message, m, ourCheck)) return std::string(m[1]) + " " + std::string(m[2]);
  if (std::regex_match(message, m, notConverted))
    return std::string(m[1]) + " must be a number, not '" + std::string(m[2]) + "'";
  if (std::regex_match(message, m, notExpected)) {
    // CLI11 lists the extra arguments last first.
    std::vector<std::string> extras = split(m[2], ' ');
    std::reverse(extras.begin(), extras.end());
    const std::string& first = extras.front();
    if (first.size() > 1 && first[0] == '-') {
      const std::string name = first.substr(0, first.find('='));
      return "unknown option '" + name + "'" + didYouMean(nearestWord(name, optionSpellings(command)));
    }
    return "unexpected argument '" + first + "'";
  }
  if (std::regex_match(message, m, notInSet)) {
    std::vector<std::string> values = split(m[3], ',');
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
    return std::string(m[1]) + ": '" + std::string(m[2]) + "' is not one of " + list +
           didYouMean(nearestWord(std::string(m[2]), values));
  }
  return message;
}

namespace {

std::string messageLine(const std::string& command, const char* kind, const std::string& message) {
  return "showpic" + (command.empty() ? "" : " " + command) + ": " + kind + ": " + terminalText(message);
}

}  // namespace

std::string errorLine(const std::string& command, const std::string& message) {
  return messageLine(command, "error", message);
}

std::string warningLine(const std::string& command, const std::string& message) {
  return messageLine(command, "warning", message);
}

void printUsageError(const CLI::App& command, const std::string& message, std::ostream& err) {
  const std::string name = "showpic " + command.get_name();
  // The message may quote the command line: a name, a mistyped option.
  err << errorLine(command.get_name(), message) << "\n"
      << CLI::Formatter().make_usage(&command, name) << "Run '" << name << " --help' for more.\n";
}

std::string exitStatusSection(const std::vector<std::pair<std::string, std::string>>& statuses) {
  std::string text = "Exit status:";
  for (const auto& [status, meaning] : statuses)
    text += "\n  " + status + std::string(status.size() < 9 ? 9 - status.size() : 1, ' ') + meaning;
  return text;
}

}  // namespace showpic::cli
