#include "tests/make/run_showpic.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace showpic::make::testing {
namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Outcome showpic(const files::testing::ScratchDir& dir, const std::vector<std::string>& args) {
  const files::testing::ScratchDir logs;
  // The shell becomes showpic (exec), so the child's usage is showpic's.
  std::string command = "cd " + quoted(dir.path().string()) + " && exec " + quoted(SHOWPIC_BINARY);
  for (const std::string& a : args) command.append(" ").append(quoted(a));
  command += " >" + quoted((logs.path() / "out").string()) + " 2>" + quoted((logs.path() / "err").string());
  const ShellRun run = runShell(command);
  return {run.exitCode, slurp(logs.path() / "out"), slurp(logs.path() / "err"), run.peakKilobytes};
}

format::ParsedPicture parsedFile(const std::filesystem::path& path) {
  const std::string bytes = slurp(path);
  return format::parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace showpic::make::testing
