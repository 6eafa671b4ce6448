#include "make/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>

#include "make/error.h"

namespace showpic::make {
namespace {

constexpr std::size_t DosStemLength = 8;
constexpr int MaxTemporaryNameTries = 100;

std::string systemError(const std::string& what, const std::filesystem::path& path) {
  return "cannot " + what + " " + path.string() + ": " + std::strerror(errno);
}

Error existsError(const std::filesystem::path& path) {
  return Error(path.string() + " already exists (use --force to replace it)");
}

// Opens a new file with a name no one else uses, in the same directory as
// `path` so that the final rename stays within one file system.
int createTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < MaxTemporaryNameTries; ++attempt) {
    std::string name(1, '.');
    name.append(path.filename().string()).append(".").append(std::to_string(random() % 1000000)).append(".tmp");
    temporary = dir / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void writeAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Error(systemError("write", path));
    done += static_cast<std::size_t>(n);
  }
}

// Devices and pipes (/dev/null, /dev/stdout) are written in place: there is
// no file to protect, and renaming over them would replace the device.
void writeSpecialFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw Error(systemError("write", path));
  try {
    writeAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) throw Error(systemError("write", path));
}

bool isSpecialFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

// Puts the finished temporary file in place.
void install(const std::filesystem::path& temporary, const std::filesystem::path& path, bool replace) {
  if (replace) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw Error(systemError("write", path));
    return;
  }
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw existsError(path);
  if (errno != EINVAL && errno != ENOSYS) throw Error(systemError("write", path));
  // A file system without the no-replace rename: a hard link refuses an
  // existing name just as well.
  if (::link(temporary.c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) throw existsError(path);
    throw Error(systemError("write", path));
  }
  ::unlink(temporary.c_str());
}

}  // namespace

std::string dosNameFor(const std::filesystem::path& input) {
  std::string name;
  for (char c : input.stem().string()) {
    if (name.size() == DosStemLength) break;
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) && u < 0x80 ? static_cast<char>(std::toupper(u)) : (c == '-' ? '-' : '_');
  }
  return (name.empty() ? std::string("PICTURE") : name) + ".EXE";
}

std::vector<std::filesystem::path> outputPathsFor(const std::vector<std::filesystem::path>& inputs,
                                                  const std::string& output) {
  std::error_code ec;
  const bool directory = (!output.empty() && output.back() == '/') || std::filesystem::is_directory(output, ec);
  if (!directory) {
    if (inputs.size() != 1)
      throw Error("with " + std::to_string(inputs.size()) + " inputs, -o must name a directory (end it with /)");
    return {output};
  }
  std::vector<std::filesystem::path> paths;
  std::map<std::string, std::filesystem::path> takenBy;
  for (const auto& input : inputs) {
    const std::string name = dosNameFor(input);
    const auto [it, fresh] = takenBy.emplace(name, input);
    if (!fresh)
      throw Error(input.string() + " and " + it->second.string() + " would both be written as " + name);
    paths.push_back(std::filesystem::path(output) / name);
  }
  return paths;
}

void checkMayWrite(const std::filesystem::path& path, bool replace) {
  if (isSpecialFile(path)) return;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw Error("cannot write " + path.string() + ": it is a directory");
  if (!replace && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) throw existsError(path);
}

void writeFileAtomically(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes, bool replace) {
  if (isSpecialFile(requested)) return writeSpecialFile(requested, bytes);
  checkMayWrite(requested, replace);
  // A symbolic link is followed, as cp does: the file it names is replaced,
  // the link stays.
  std::error_code ec;
  const std::filesystem::path path =
      std::filesystem::is_symlink(requested, ec) ? std::filesystem::weakly_canonical(requested, ec) : requested;
  std::filesystem::path temporary;
  const int fd = createTemporary(path, temporary);
  if (fd < 0) throw Error(systemError("write", path));
  try {
    writeAll(fd, bytes, path);
    // On disk before the rename makes it the file: a crash leaves the old
    // file or the whole new one.
    if (::fsync(fd) != 0) throw Error(systemError("write", path));
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const Error e(systemError("write", path));
    ::unlink(temporary.c_str());
    throw e;
  }
  try {
    install(temporary, path, replace);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace showpic::make
