#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

#include "files/temporary_files.h"

namespace showpic::files {
namespace {

namespace fs = std::filesystem;

constexpr int MaxTemporaryNameTries = 100;
constexpr int MaxLinkHops = 40;  // as the kernel allows in one path

OutputError systemError(const fs::path& path) { return cannotWrite(path, std::strerror(errno)); }

OutputError existsError(const fs::path& path) {
  return OutputError(path.string() + " already exists (use --force to replace it)", path.string());
}

// The file a path names once its symbolic links are followed (it may not
// exist: a dangling link names the file it would create).
fs::path followLinks(const fs::path& path) {
  fs::path p = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return p;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  throw cannotWrite(path, "too many levels of symbolic links (a link loop?)");
}

fs::path directoryOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool isSpecial(const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode); }

// A device, a pipe or a socket as the kernel finds it, links and all.
// Asked of the path itself, not of followLinks(): /dev/stdout leads
// through /proc/self/fd/1, whose link text for a pipe ("pipe:[N]") names
// no file.
bool namesSpecialFile(const fs::path& path) {
  struct stat st {};
  return path == StandardOutput || (::stat(path.c_str(), &st) == 0 && isSpecial(st));
}

// The file as a device and inode when it exists, and as an absolute path.
struct FileIdentity {
  std::optional<std::pair<dev_t, ino_t>> inode;
  fs::path absolute;
  bool device = false;
  bool operator==(const FileIdentity& o) const { return inode && o.inode ? inode == o.inode : absolute == o.absolute; }
};

FileIdentity identify(const fs::path& path) {
  FileIdentity id;
  if (path == StandardOutput) {
    id.absolute = path;  // one standard output: twice is one file twice
    return id;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    id.inode = std::pair(st.st_dev, st.st_ino);
    id.device = isSpecial(st);
  }
  std::error_code ec;
  id.absolute = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) id.absolute = fs::absolute(path, ec).lexically_normal();
  return id;
}

void writeAll(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw systemError(path);
    done += static_cast<std::size_t>(n);
  }
}

// Puts the finished temporary file in place.
void install(const fs::path& temporary, const fs::path& target, const fs::path& requested, bool replace) {
  if (replace) {
    if (std::rename(temporary.c_str(), target.c_str()) != 0) throw systemError(requested);
    return;
  }
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw existsError(requested);
  if (errno != EINVAL && errno != ENOSYS) throw systemError(requested);
  // A file system without the no-replace rename: a hard link refuses an
  // existing name just as well.
  if (::link(temporary.c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) throw existsError(requested);
    throw systemError(requested);
  }
  ::unlink(temporary.c_str());
}

}  // namespace

OutputError cannotWrite(const fs::path& path, const std::string& reason) {
  return OutputError("cannot write " + (path == StandardOutput ? "standard output" : path.string()) + ": " + reason,
                     path.string());
}

void checkDistinctFiles(const std::vector<fs::path>& inputs, const std::vector<fs::path>& outputs) {
  std::vector<FileIdentity> in, out;
  for (const fs::path& p : inputs) in.push_back(identify(p));
  for (const fs::path& p : outputs) out.push_back(identify(p));
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (out[o].device || !(out[o] == in[i])) continue;
      const bool sameName = outputs[o].lexically_normal() == inputs[i].lexically_normal();
      throw cannotWrite(outputs[o], "it is " + (sameName ? "an input" : "the input " + inputs[i].string()) +
                                        ", which writing would destroy");
    }
    for (std::size_t other = 0; other < o; ++other)
      if (!out[o].device && out[o] == out[other])
        throw cannotWrite(outputs[o], "it is the same file as the output " + outputs[other].string());
  }
}

bool isDirectoryOutput(const std::string& output) {
  std::error_code ec;
  return (!output.empty() && output.back() == '/') || fs::is_directory(output, ec);
}

void checkMayWrite(const fs::path& path, bool replace) {
  // A picture's bytes would garble the terminal, as they are not text.
  if (path == StandardOutput && ::isatty(STDOUT_FILENO))
    throw cannotWrite(path, "it is a terminal; redirect it to a file or a pipe");
  if (namesSpecialFile(path)) return;
  const fs::path target = followLinks(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw cannotWrite(path, "it is a directory");
    if (!replace) throw existsError(path);
  } else if (!replace && ::lstat(path.c_str(), &st) == 0) {
    throw existsError(path);  // a link to a file not there yet
  }
  if (::access(directoryOf(target).c_str(), W_OK | X_OK) != 0) {
    const std::string link = target == path ? "" : " (a link to " + target.string() + ")";
    throw OutputError("cannot write " + path.string() + link + ": " + std::strerror(errno), path.string());
  }
}

OutputFile::OutputFile(const fs::path& path, bool replace) : requested_(path), replace_(replace) {
  checkMayWrite(path, replace);
  if (namesSpecialFile(path)) {
    // Devices and pipes are written in place: there is no file to
    // protect, and renaming over them would replace the device.
    target_ = path;
    fd_ = path == StandardOutput ? ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                                 : ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw systemError(requested_);
    return;
  }
  target_ = followLinks(path);
  removeStaleTemporaries(directoryOf(target_));
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < MaxTemporaryNameTries && fd_ < 0; ++attempt) {
    temporary_ = temporaryNameFor(target_, static_cast<unsigned>(random() % 1000000)).string();
    trackTemporary(temporary_);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    const int error = errno;
    untrackTemporary(temporary_);
    temporary_.clear();
    errno = error;
    if (errno != EEXIST) break;
  }
  if (fd_ < 0) throw systemError(requested_);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  untrackTemporary(temporary_);
  temporary_.clear();
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) throw std::logic_error("OutputFile::write after commit");
  writeAll(fd_, bytes, requested_);
}

void OutputFile::write(std::string_view text) {
  write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void OutputFile::commit() {
  if (fd_ < 0) throw std::logic_error("OutputFile::commit twice");
  // On disk before the rename makes it the file: a crash leaves the old
  // file or the whole new one.
  const bool inPlace = temporary_.empty();
  if ((!inPlace && ::fsync(fd_) != 0) || ::close(fd_) != 0) {
    fd_ = -1;
    const OutputError e = systemError(requested_);
    discard();
    throw e;
  }
  fd_ = -1;
  if (inPlace) return;
  try {
    install(temporary_, target_, requested_, replace_);
  } catch (...) {
    discard();
    throw;
  }
  untrackTemporary(temporary_);
  temporary_.clear();
}

void writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, bool replace) {
  OutputFile file(path, replace);
  file.write(bytes);
  file.commit();
}

}  // namespace showpic::files
