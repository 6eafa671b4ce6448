#include "tests/make/run_showpic.h"

#include <sys/wait.h>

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

Outcome showpic(const ScratchDir& dir, const std::vector<std::string>& args) {
  const ScratchDir logs;
  std::string command = "cd " + quoted(dir.path().string()) + " && " + quoted(SHOWPIC_BINARY);
  for (const std::string& a : args) command += " " + quoted(a);
  command += " >" + quoted((logs.path() / "out").string()) + " 2>" + quoted((logs.path() / "err").string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(logs.path() / "out"), slurp(logs.path() / "err")};
}

format::ParsedPicture parsedFile(const std::filesystem::path& path) {
  const std::string bytes = slurp(path);
  return format::parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace showpic::make::testing
