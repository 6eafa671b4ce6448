// A self-displaying picture, written to a private file for a DOSBox run,
// and the screen it must show there, worked out by the format library from
// the file's own bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "display/screen.h"
#include "format/codec.h"
#include "format/picture.h"

namespace showpic::dosbox {

class ViewerFile {
 public:
  // Composes the file from a picture.
  ViewerFile(const format::IndexedImage& image, int bitsPerPixel, const format::Palette& palette,
             format::EncodingChoice encoding = format::EncodingChoice::Smaller);
  // Takes a file made elsewhere, e.g. by `showpic make`.
  explicit ViewerFile(std::vector<uint8_t> fileBytes);
  ~ViewerFile();
  ViewerFile(const ViewerFile&) = delete;
  ViewerFile& operator=(const ViewerFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The whole screen of `mode` after the viewer has drawn the picture.
  format::RgbImage expectedScreen(display::ScreenMode mode) const;

 private:
  std::vector<uint8_t> bytes_;
  std::filesystem::path path_;
};

// The test pattern of that size and depth with its test palette
// (test_pictures.h), as a picture file.
ViewerFile testPatternFile(int width, int height, int bitsPerPixel,
                           format::EncodingChoice encoding = format::EncodingChoice::Smaller);

}  // namespace showpic::dosbox
