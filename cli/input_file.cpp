#include "cli/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/command_error.h"

namespace showpic::cli {

namespace {

// Larger than any MS-DOS executable or picture we accept as input.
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
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > MaxInputBytes) throw CommandError(path + " is too large to be a picture");
  }
  if (in.bad()) throw CommandError("cannot read " + path + ": " + reason());
  return bytes;
}

}  // namespace showpic::cli
