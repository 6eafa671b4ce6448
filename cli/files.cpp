#include "cli/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/command_error.h"

namespace showpic::cli {

namespace {

// Larger than any MS-DOS executable or picture we accept as input.
constexpr std::uintmax_t MaxInputBytes = std::uintmax_t{256} << 20;

std::string reason() { return std::strerror(errno); }

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : name_(target + ".tmpXXXXXX") {
    fd_ = mkstemp(name_.data());
    if (fd_ < 0) throw CommandError("cannot create " + target + ": " + reason());
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!kept_) unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  int closeFile() {
    int result = close(fd_);
    fd_ = -1;
    return result;
  }
  void keep() { kept_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

std::vector<uint8_t> readInputFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw CommandError("cannot open " + path + ": " + reason());
  if (S_ISDIR(info.st_mode)) throw CommandError(path + " is a directory");
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > MaxInputBytes)
    throw CommandError(path + " is " + std::to_string(info.st_size) + " bytes, too large to be a picture");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CommandError("cannot open " + path + ": " + reason());
  std::vector<uint8_t> bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > MaxInputBytes) throw CommandError(path + " is too large to be a picture");
  }
  if (in.bad()) throw CommandError("cannot read " + path + ": " + reason());
  return bytes;
}

void writeOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool overwrite) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw CommandError(path + " is a directory");
    if (!overwrite) throw CommandError(path + " already exists (use --force to replace it)");
  }
  TemporaryFile temporary(path);
  // mkstemp makes the file private; give it the permissions a new file gets.
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(temporary.fd(), 0666 & ~mask) != 0) throw CommandError("cannot write " + path + ": " + reason());
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(temporary.fd(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw CommandError("cannot write " + path + ": " + reason());
    written += static_cast<size_t>(n);
  }
  if (fsync(temporary.fd()) != 0 || temporary.closeFile() != 0)
    throw CommandError("cannot write " + path + ": " + reason());
  if (overwrite) {
    if (rename(temporary.name().c_str(), path.c_str()) != 0)
      throw CommandError("cannot write " + path + ": " + reason());
    temporary.keep();
    return;
  }
  // Without --force the new name must not exist at the moment of the
  // rename. File systems without an exclusive rename get a hard link,
  // which fails the same way, and the temporary name is then removed.
  int result = renameat2(AT_FDCWD, temporary.name().c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  if (result == 0) {
    temporary.keep();
    return;
  }
  if (errno == EINVAL || errno == ENOSYS) result = link(temporary.name().c_str(), path.c_str());
  if (result != 0 && errno == EEXIST) throw CommandError(path + " already exists (use --force to replace it)");
  if (result != 0) throw CommandError("cannot write " + path + ": " + reason());
}

}  // namespace showpic::cli
