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
    // Checked before the bytes are kept: a device or pipe without end
    // (/dev/zero) costs no more than the limit.
    if (bytes.size() + static_cast<std::size_t>(in.gcount()) > MaxInputBytes)
      throw CommandError(path + " is more than " + std::to_string(MaxInputBytes) + " bytes, too large to be a picture");
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
  }
  if (in.bad()) throw CommandError("cannot read " + path + ": " + reason());
  return bytes;
}

}  // namespace showpic::cli
