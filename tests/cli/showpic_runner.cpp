#include "showpic_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "dos/tools/viewer_image.h"
#include "format/compose.h"

extern char** environ;

namespace showpic::cli::testing {

namespace fs = std::filesystem;

namespace {

using Started = Scratch::Started;

Started spawn(const fs::path& dir, const fs::path& logs, const std::vector<std::string>& args, bool onTerminal,
              const fs::path& input) {
  std::vector<std::string> argv{SHOWPIC_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  Started started;
  started.logs = logs;
  std::string terminal;
  if (onTerminal) {
    started.terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (started.terminal < 0 || grantpt(started.terminal) != 0 || unlockpt(started.terminal) != 0)
      throw std::runtime_error("no pseudo-terminal");
    terminal = ptsname(started.terminal);
  }
  const std::string output = onTerminal ? terminal : (logs / "stdout").string();
  const std::string errors = (logs / "stderr").string();
  // fork, not posix_spawn: a child that shares the test's memory until it
  // execs (as posix_spawn's does) inherits the test's peak memory as its
  // own, and peakKilobytes would say nothing about showpic.
  started.pid = ::fork();
  if (started.pid < 0) throw std::runtime_error("cannot start " + argv[0]);
  if (started.pid == 0) {
    // Only calls that are safe in a forked child until the exec.
    const auto openAs = [](int fd, const char* path, int flags) {
      const int opened = ::open(path, flags, 0644);
      if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(127);
      if (opened != fd) ::close(opened);
    };
    openAs(0, input.c_str(), O_RDONLY);
    openAs(1, output.c_str(), onTerminal ? O_RDWR | O_NOCTTY : O_WRONLY | O_CREAT | O_TRUNC);
    openAs(2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    // The command starts with the signals' default actions, whatever the
    // test runner ignores.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    ::execve(cargv[0], cargv.data(), environ);
    ::_exit(127);
  }
  return started;
}

RunResult collect(const Started& started) {
  RunResult r;
  if (started.terminal >= 0) {
    // Read as the program writes, until the terminal's other side closes.
    char buffer[4096];
    for (ssize_t n; (n = ::read(started.terminal, buffer, sizeof buffer)) > 0;)
      r.out.append(buffer, static_cast<size_t>(n));
    ::close(started.terminal);
  }
  int status = 0;
  struct rusage usage {};
  wait4(started.pid, &status, 0, &usage);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.peakKilobytes = usage.ru_maxrss;
  if (started.terminal < 0) r.out = fileText(started.logs / "stdout");
  r.err = fileText(started.logs / "stderr");
  fs::remove(started.logs / "stdout");
  fs::remove(started.logs / "stderr");
  return r;
}

}  // namespace

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

format::ParsedPicture parsedFile(const fs::path& path) {
  const std::string bytes = fileText(path);
  return format::parse(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

RunResult showpic(const files::testing::ScratchDir& dir, const std::vector<std::string>& args) {
  const files::testing::ScratchDir logs;
  return collect(spawn(dir.path(), logs.path(), args, false, "/dev/null"));
}

Scratch::Started Scratch::start(const std::vector<std::string>& args, bool onTerminal,
                                const std::filesystem::path& input) const {
  return spawn(dir(), logs_.path(), args, onTerminal, input);
}

RunResult Scratch::wait(Started started) const { return collect(started); }

RunResult Scratch::showpic(const std::vector<std::string>& args) const { return wait(start(args, false)); }

RunResult Scratch::showpicReading(const std::string& input, const std::vector<std::string>& args) const {
  return wait(start(args, false, path(input)));
}

RunResult Scratch::showpicOnTerminal(const std::vector<std::string>& args) const { return wait(start(args, true)); }

void Scratch::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream(path(name), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Scratch::read(const std::string& name) const {
  std::string s = fileText(path(name));
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> pictureFile(const format::IndexedImage& image, int bits, format::EncodingChoice encoding,
                                 const format::Palette& palette) {
  format::EncodedPicture e = format::encodePicture(image, bits, encoding);
  return format::compose(showpic::viewerImage(), e.header, palette, e.data);
}

std::vector<uint8_t> cutShort(std::vector<uint8_t> file, size_t bytes) {
  file.resize(file.size() - bytes);
  file[2] = static_cast<uint8_t>(file.size() % 512);
  file[3] = static_cast<uint8_t>(file.size() % 512 >> 8);
  file[4] = static_cast<uint8_t>((file.size() + 511) / 512);
  file[5] = static_cast<uint8_t>((file.size() + 511) / 512 >> 8);
  return file;
}

std::vector<uint8_t> dosProgram(const std::vector<uint8_t>& code) {
  constexpr size_t HeaderBytes = 64, PageBytes = 512;
  const size_t size = HeaderBytes + code.size();
  std::vector<uint8_t> exe(size, 0);
  const auto put16 = [&exe](size_t at, size_t value) {
    exe[at] = static_cast<uint8_t>(value & 0xFF);
    exe[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  exe[0] = 'M', exe[1] = 'Z';
  put16(2, size % PageBytes);
  put16(4, (size + PageBytes - 1) / PageBytes);
  put16(8, HeaderBytes / 16);  // header paragraphs
  put16(10, 0x40);             // extra paragraphs needed: the stack
  put16(12, 0xFFFF);
  put16(14, (code.size() + 15) / 16);  // SS just past the code
  put16(16, 0x200);                    // SP
  put16(24, 0x1C);                     // relocation table (empty)
  std::copy(code.begin(), code.end(), exe.begin() + HeaderBytes);
  return exe;
}

format::IndexedImage pattern(int width, int height, int bits) {
  format::IndexedImage image(width, height);
  unsigned mask = (1u << bits) - 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<uint8_t>((x / 4 + y / 3 * 7 + x * y) & mask);
  return image;
}

format::Palette testPalette() {
  format::Palette p{};
  for (unsigned i = 0; i < p.size(); ++i)
    p[i] = {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(0xFF - i), static_cast<uint8_t>(i * 11)};
  return p;
}

}  // namespace showpic::cli::testing
