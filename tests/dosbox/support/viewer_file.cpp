#include "viewer_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "dos/tools/viewer_image.h"
#include "format/compose.h"
#include "format/parse.h"
#include "test_pictures.h"

namespace showpic::dosbox {

namespace {

std::vector<uint8_t> composed(const format::IndexedImage& image, int bitsPerPixel, const format::Palette& palette,
                              format::EncodingChoice encoding) {
  const format::EncodedPicture picture = format::encodePicture(image, bitsPerPixel, encoding);
  return format::compose(viewerImage(), picture.header, palette, picture.data);
}

}  // namespace

ViewerFile::ViewerFile(const format::IndexedImage& image, int bitsPerPixel, const format::Palette& palette,
                       format::EncodingChoice encoding)
    : ViewerFile(composed(image, bitsPerPixel, palette, encoding)) {}

ViewerFile::ViewerFile(std::vector<uint8_t> fileBytes) : bytes_(std::move(fileBytes)) {
  const char* base = std::getenv("TMPDIR");
  std::string name = std::string(base && *base ? base : "/tmp") + "/showpic-XXXXXX.EXE";
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) throw std::runtime_error("cannot make a temporary file: " + std::string(std::strerror(errno)));
  path_ = name;
  const bool written = ::write(fd, bytes_.data(), bytes_.size()) == static_cast<ssize_t>(bytes_.size());
  ::close(fd);
  if (!written) {
    ::unlink(name.c_str());
    throw std::runtime_error("cannot write " + name);
  }
}

ViewerFile::~ViewerFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

format::RgbImage ViewerFile::expectedScreen(display::ScreenMode mode) const {
  const format::ParsedPicture parsed = format::parse(bytes_);
  return display::asShown(parsed.header, parsed.palette, parsed.data, mode);
}

ViewerFile testPatternFile(int width, int height, int bitsPerPixel, format::EncodingChoice encoding) {
  return ViewerFile(testPattern(width, height, bitsPerPixel), bitsPerPixel, testPalette(bitsPerPixel), encoding);
}

}  // namespace showpic::dosbox
