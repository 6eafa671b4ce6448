#include "cli/disk/mtools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// Reads the descriptor to its end; keeps at most `limit` bytes.
std::string readAll(int fd, std::size_t limit) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (text.size() < limit) text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// The largest output read from a tool: a whole 1.44M floppy.
constexpr std::size_t OutputBytes = 1440 * 1024;

// Runs the tool and returns its standard output; throws CommandError with
// its message unless it ends with 0. Its standard error goes to a file
// of its own while it runs, so that neither pipe can fill up and stall it.
std::string runTool(std::vector<std::string> arguments) {
  const std::string tool = arguments.front();
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) throw CommandError("cannot run " + tool + ": " + std::strerror(errno));
  FILE* errors = std::tmpfile();
  if (!errors) {
    ::close(output[0]);
    ::close(output[1]);
    throw CommandError("cannot run " + tool + ": " + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ::fileno(errors), STDERR_FILENO);
  std::vector<std::string> env = environmentWithSettings();
  pid_t pid = 0;
  const int spawned =
      ::posix_spawnp(&pid, tool.c_str(), &actions, nullptr, pointersTo(arguments).data(), pointersTo(env).data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(output[0]);
    std::fclose(errors);
    if (spawned == ENOENT)
      throw CommandError("cannot run " + tool + ": it is not installed (Debian package mtools: apt install mtools)");
    throw CommandError("cannot run " + tool + ": " + std::strerror(spawned));
  }
  const std::string out = readAll(output[0], OutputBytes);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      std::fclose(errors);
      throw CommandError("waiting for " + tool + ": " + std::strerror(errno));
    }
  std::rewind(errors);
  const std::string said = readAll(::dup(::fileno(errors)), MessageBytes);
  std::fclose(errors);
  if (WIFSIGNALED(status)) throw CommandError(tool + " was killed by signal " + std::to_string(WTERMSIG(status)));
  if (WEXITSTATUS(status) != 0) throw CommandError(tool + " failed: " + toolMessage(tool, said));
  return out;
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

namespace showpic::cli::disk {

std::vector<std::string> filesInImage(const std::filesystem::path& image) {
  // "::/NAME.EXT" a line, the root directory's files only (no /s).
  const std::string listing = runTool({"mdir", "-b", "-i", image.string(), "::"});
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = listing.substr(start, end - start);
    if (line.starts_with("::/")) names.push_back(line.substr(3));
  }
  return names;
}

std::vector<uint8_t> readFromImage(const std::filesystem::path& image, const std::string& dosName) {
  const std::string bytes = runTool({"mcopy", "-i", image.string(), "::" + dosName, "-"});
  return {bytes.begin(), bytes.end()};
}

}  // namespace showpic::cli::disk
