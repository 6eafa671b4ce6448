#include "pcsim/video/png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pcsim::video {

Image scaledToFourThree(const Image& image) {
  Image out;
  out.width = image.width;
  out.height = image.width * 3 / 4;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  if (image.height == 0) return out;
  for (int y = 0; y < out.height; ++y) {
    const int source = static_cast<int>(static_cast<long long>(y) * image.height / out.height);
    std::copy_n(&image.pixels[static_cast<size_t>(source) * image.width], image.width,
                &out.pixels[static_cast<size_t>(y) * out.width]);
  }
  return out;
}

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  *text = message;
  png_longjmp(png, 1);
}

// Encodes into an open file; returns an empty string or the error.
std::string encode(const Image& image, std::FILE* file) {
  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, nullptr);
  if (!png) return "cannot start the PNG encoder";
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  static_assert(sizeof(Rgb) == 3, "rows are handed to libpng as packed RGB");
  for (int y = 0; y < image.height; ++y)
    rows[static_cast<size_t>(y)] =
        const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&image.pixels[static_cast<size_t>(y) * image.width]));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return error.empty() ? "PNG encoding failed" : error;
  }
  if (!info) png_error(png, "cannot start the PNG encoder");
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return {};
}

}  // namespace

void writePng(const Image& image, const std::string& path, bool fourThree) {
  Image scaled;
  if (fourThree) scaled = scaledToFourThree(image);
  const Image& picture = fourThree ? scaled : image;
  if (picture.width <= 0 || picture.height <= 0)
    throw std::runtime_error(path + ": the screen has no pixels to write");
  const std::string temporary = path + ".part";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
  if (!file) throw std::runtime_error(path + ": cannot create the file: " + std::strerror(errno));
  std::string error = encode(picture, file.get());
  if (error.empty() && std::fflush(file.get()) != 0) error = std::strerror(errno);
  file.reset();
  std::error_code ec;
  if (error.empty()) std::filesystem::rename(temporary, path, ec);
  if (!error.empty() || ec) {
    std::filesystem::remove(temporary, ec);
    throw std::runtime_error(path + ": cannot write the PNG: " + (error.empty() ? ec.message() : error));
  }
}

}  // namespace pcsim::video
