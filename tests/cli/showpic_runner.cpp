#include "showpic_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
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

Scratch::Scratch() {
  std::string pattern = (fs::temp_directory_path() / "showpic-cli-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
}

Scratch::~Scratch() {
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

static std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

RunResult Scratch::showpic(const std::vector<std::string>& args) const {
  fs::path outPath = dir_ / ".stdout", errPath = dir_ / ".stderr";
  std::vector<std::string> argv{SHOWPIC_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return r;
}

void Scratch::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Scratch::read(const std::string& name) const {
  std::string s = slurp(path(name));
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<std::string> Scratch::files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> pictureFile(const format::IndexedImage& image, int bits, format::EncodingChoice encoding,
                                 const format::Palette& palette) {
  format::EncodedPicture e = format::encodePicture(image, bits, encoding);
  return format::compose(showpic::viewerImage(), e.header, palette, e.data);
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
