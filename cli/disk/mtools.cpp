#include "cli/disk/mtools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/command_error.h"

extern char** environ;

namespace showpic::cli::disk {
namespace {

// mtools reads /etc/mtools.conf and ~/.mtoolsrc for its drives; these
// settings override what a user may have there that would change the
// image: no check of a disk's geometry against a drive (an image is no
// drive), and no long file names (the pictures have 8.3 names, as DOS
// before Windows 95 reads them).
const std::vector<std::string> MtoolsSettings = {"MTOOLS_SKIP_CHECK=1", "MTOOLS_NO_VFAT=1"};

// At most this much of a tool's standard error goes into a message.
constexpr std::size_t MessageBytes = 4096;

std::vector<std::string> environmentWithSettings() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const bool overridden = std::any_of(MtoolsSettings.begin(), MtoolsSettings.end(), [&](const std::string& s) {
      return entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
    });
    if (!overridden) env.push_back(entry);
  }
  env.insert(env.end(), MtoolsSettings.begin(), MtoolsSettings.end());
  return env;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// "TOOL: what it said", trailing blank lines dropped.
std::string toolMessage(const std::string& tool, std::string said) {
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  for (char& c : said)
    if (c == '\n') c = ';';
  return said.empty() ? tool + " said nothing" : said;
}

// Runs the tool; throws CommandError with its message unless it ends with 0.
void runTool(std::vector<std::string> arguments) {
  const std::string tool = arguments.front();
  int errors[2];
  if (::pipe2(errors, O_CLOEXEC) != 0) throw CommandError("cannot run " + tool + ": " + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  std::vector<std::string> env = environmentWithSettings();
  pid_t pid = 0;
  const int spawned =
      ::posix_spawnp(&pid, tool.c_str(), &actions, nullptr, pointersTo(arguments).data(), pointersTo(env).data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);
  if (spawned != 0) {
    ::close(errors[0]);
    if (spawned == ENOENT)
      throw CommandError("cannot run " + tool + ": it is not installed (Debian package mtools: apt install mtools)");
    throw CommandError("cannot run " + tool + ": " + std::strerror(spawned));
  }
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (said.size() < MessageBytes) said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(errors[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw CommandError("waiting for " + tool + ": " + std::strerror(errno));
  if (WIFSIGNALED(status)) throw CommandError(tool + " was killed by signal " + std::to_string(WTERMSIG(status)));
  if (WEXITSTATUS(status) != 0) throw CommandError(tool + " failed: " + toolMessage(tool, said));
}

}  // namespace

void formatImage(const std::filesystem::path& image, const FloppyFormat& format, const std::string& label) {
  // -C creates the image file, -f gives its size (mformat knows each
  // size's geometry and media byte), -v the label.
  std::vector<std::string> arguments = {"mformat", "-C", "-i", image.string(), "-f", std::to_string(format.kilobytes)};
  if (!label.empty()) arguments.insert(arguments.end(), {"-v", label});
  arguments.push_back("::");
  runTool(arguments);
}

void copyIntoImage(const std::filesystem::path& image, const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> arguments = {"mcopy", "-i", image.string()};
  for (const std::filesystem::path& file : files) arguments.push_back(file.string());
  arguments.push_back("::");
  runTool(arguments);
}

}  // namespace showpic::cli::disk
