#include "cli/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/command_error.h"

namespace showpic::cli {

namespace {

// Larger than any MS-DOS executable or picture we accept as input, and
// than any image file within make's pixel limit but the rawest.
constexpr std::uintmax_t MaxInputBytes = std::uintmax_t{256} << 20;

std::string reason() { return std::strerror(errno); }

// At most `limit` bytes; `cut` tells whether more followed.
std::vector<uint8_t> readUpTo(const std::string& path, std::size_t limit, bool& cut) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw CommandError("cannot open " + path + ": " + reason());
  if (S_ISDIR(info.st_mode)) throw CommandError(path + " is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CommandError("cannot open " + path + ": " + reason());
  std::vector<uint8_t> bytes;
  char buffer[1 << 16];
  cut = false;
  // Checked before the bytes are kept: a device or pipe without end
  // (/dev/zero) costs no more than the limit.
  while (!cut && (in.read(buffer, sizeof buffer) || in.gcount() > 0)) {
    const auto got = static_cast<std::size_t>(in.gcount());
    cut = bytes.size() + got > limit;
    bytes.insert(bytes.end(), buffer, buffer + (cut ? limit - bytes.size() : got));
  }
  if (in.bad()) throw CommandError("cannot read " + path + ": " + reason());
  return bytes;
}

}  // namespace

std::vector<uint8_t> readInputFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) > MaxInputBytes)
    throw CommandError(path + " is " + std::to_string(info.st_size) + " bytes, too large to be a picture");
  bool cut = false;
  std::vector<uint8_t> bytes = readUpTo(path, MaxInputBytes, cut);
  if (cut)
    throw CommandError(path + " is more than " + std::to_string(MaxInputBytes) + " bytes, too large to be a picture");
  return bytes;
}

std::vector<uint8_t> readInputHead(const std::string& path, std::size_t maxBytes) {
  bool cut = false;
  return readUpTo(path, maxBytes, cut);
}

}  // namespace showpic::cli
