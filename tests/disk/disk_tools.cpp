/*
 * Runs the disk checking programs through the shell and hands back their output and exit code,
 * every call going through runTool.
 */
#include "disk_tools.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace showpic::disk::testing {
namespace {

std::string quoted(const std::filesystem::path& path) {
  std::string text(1, '\'');
  text += path.string();
  text += '\'';
  return text;
}

const std::string Mtools = "MTOOLS_SKIP_CHECK=1 ";

}  // namespace

ToolRun runTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  // A tool ended by a signal has no exit status and gives -1, the same value as a pipe that never
  // opened.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string missingTools() {
  std::string missing;
  for (const char* tool : {"fsck.fat", "mdir", "mtype", "mformat", "mcopy"}) {
    if (runTool(std::string("command -v ") + tool + " || test -x /usr/sbin/" + tool).exitCode != 0)
      missing += (missing.empty() ? "" : ", ") + std::string(tool);
  }
  return missing;
}

ToolRun fsckFat(const std::filesystem::path& image) {
  return runTool("PATH=\"$PATH:/usr/sbin:/sbin\" fsck.fat -n " + quoted(image));
}

ToolRun mdir(const std::filesystem::path& image) { return runTool(Mtools + "mdir -i " + quoted(image) + " ::"); }

std::string mtype(const std::filesystem::path& image, const std::string& dosName) {
  // The braces keep the inner 2>/dev/null in force: without them runTool's 2>&1 would come last
  // and mix error text into the file's bytes. The "-" target makes mcopy write to standard output.
  return runTool("{ " + Mtools + "mcopy -i " + quoted(image) + " ::" + dosName + " - 2>/dev/null; }").out;
}

}  // namespace showpic::disk::testing
