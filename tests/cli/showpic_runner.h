// Runs the built `showpic` binary in a scratch directory of its own and
// collects what a user would see: exit status, standard output and error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "format/codec.h"
#include "format/picture.h"

namespace showpic::cli::testing {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  // Runs showpic with the scratch directory as its working directory.
  RunResult showpic(const std::vector<std::string>& args) const;
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> read(const std::string& name) const;
  // Names of the files in the directory, sorted.
  std::vector<std::string> files() const;

 private:
  std::filesystem::path dir_;
};

// A self-displaying picture made with the real viewer image.
std::vector<uint8_t> pictureFile(const format::IndexedImage& image, int bits,
                                 format::EncodingChoice encoding, const format::Palette& palette);

// Pixel values in a pattern that uses every value `bits` allows.
format::IndexedImage pattern(int width, int height, int bits);
format::Palette testPalette();

}  // namespace showpic::cli::testing
