#include "tests/make/run_showpic.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // The shell becomes showpic (exec), so the child's usage is showpic's.
  std::string command = "cd " + quoted(dir.path().string()) + " && exec " + quoted(SHOWPIC_BINARY);
  for (const std::string& a : args) command += " " + quoted(a);
  command += " >" + quoted((logs.path() / "out").string()) + " 2>" + quoted((logs.path() / "err").string());
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return {};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(logs.path() / "out"), slurp(logs.path() / "err"),
          usage.ru_maxrss};
}

format::ParsedPicture parsedFile(const std::filesystem::path& path) {
  const std::string bytes = slurp(path);
  return format::parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace showpic::make::testing
