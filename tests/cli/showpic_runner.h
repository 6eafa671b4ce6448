// Runs the built `showpic` binary in a scratch directory of its own and
// collects what a user would see: exit status, standard output and error.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "format/codec.h"
#include "format/parse.h"
#include "format/picture.h"
#include "tests/files/scratch_dir.h"

namespace showpic::cli::testing {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  long peakKilobytes = 0;  // the most memory the command held at once
};

// Runs showpic with `dir` as its working directory. Its standard output
// and error go to files outside `dir`, so that `dir` holds only what
// showpic wrote, also while it runs.
RunResult showpic(const files::testing::ScratchDir& dir, const std::vector<std::string>& args);

class Scratch {
 public:
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path path(const std::string& name) const { return dir() / name; }
  // Runs showpic with the scratch directory as its working directory.
  RunResult showpic(const std::vector<std::string>& args) const;
  // The same with this file of the directory as standard input.
  RunResult showpicReading(const std::string& input, const std::vector<std::string>& args) const;
  // The same with standard output on a terminal (a pseudo-terminal).
  RunResult showpicOnTerminal(const std::vector<std::string>& args) const;
  // The two halves, for a test that signals the running command.
  struct Started {
    pid_t pid = 0;
    int terminal = -1;
    std::filesystem::path logs;  // where its standard output and error go
  };
  Started start(const std::vector<std::string>& args, bool onTerminal = false,
                const std::filesystem::path& input = "/dev/null") const;
  RunResult wait(Started started) const;
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> read(const std::string& name) const;
  // Names of the files in the directory, sorted.
  std::vector<std::string> files() const { return dir_.entries(); }

 private:
  files::testing::ScratchDir dir_, logs_;
};

// The whole file as bytes in a string, empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);
// The picture file there, parsed.
format::ParsedPicture parsedFile(const std::filesystem::path& path);

// A self-displaying picture made with the real viewer image.
std::vector<uint8_t> pictureFile(const format::IndexedImage& image, int bits, format::EncodingChoice encoding,
                                 const format::Palette& palette);

// A small MS-DOS program: an MZ header with a stack above the code, then
// `code`, entered at its first byte.
std::vector<uint8_t> dosProgram(const std::vector<uint8_t>& code);

// The file without its last `bytes` bytes, its executable header's size
// fields saying so (a picture whose data ends before its last row).
std::vector<uint8_t> cutShort(std::vector<uint8_t> file, size_t bytes);

// Pixel values in a pattern that uses every value `bits` allows.
format::IndexedImage pattern(int width, int height, int bits);
format::Palette testPalette();

}  // namespace showpic::cli::testing
