#include "cli/png_file.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <string>

namespace showpic::cli {

namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Runs libpng over rows handed out by `rowAt`. libpng reports errors with
// longjmp, so nothing with a destructor lives in the frame that setjmp
// guards: the rows and the output belong to the caller.
template <typename RowAt>
bool writePng(std::vector<uint8_t>& out, int width, int height, int bitDepth, int colourType,
              std::span<const format::Rgb> palette, RowAt rowAt) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendToVector, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color entries[PNG_MAX_PALETTE_LENGTH];
    for (size_t i = 0; i < palette.size(); ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, entries, static_cast<int>(palette.size()));
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rowAt(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> encodeIndexedPng(const format::IndexedImage& image, std::span<const format::Rgb> palette,
                                      int bitDepth) {
  if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8)
    throw std::invalid_argument("an indexed PNG has 1, 2, 4 or 8 bits a pixel, not " + std::to_string(bitDepth));
  if (palette.empty() || palette.size() > (size_t{1} << bitDepth))
    throw std::invalid_argument("a palette of " + std::to_string(palette.size()) + " entries does not fit " +
                                std::to_string(bitDepth) + " bits a pixel");
  // Pack each row: bit 7 holds the leftmost pixel, as PNG wants.
  size_t rowBytes = (static_cast<size_t>(image.width) * static_cast<size_t>(bitDepth) + 7) / 8;
  std::vector<uint8_t> packed(rowBytes * static_cast<size_t>(image.height), 0);
  int perByte = 8 / bitDepth;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t value = image.at(x, y);
      if (value >= palette.size())
        throw std::invalid_argument("pixel value " + std::to_string(value) + " is outside the palette");
      int shift = 8 - bitDepth * (x % perByte + 1);
      packed[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / perByte)] |=
          static_cast<uint8_t>(value << shift);
    }
  std::vector<uint8_t> out;
  if (!writePng(out, image.width, image.height, bitDepth, PNG_COLOR_TYPE_PALETTE, palette,
                [&](int y) { return &packed[static_cast<size_t>(y) * rowBytes]; }))
    throw std::runtime_error("the PNG encoder failed");
  return out;
}

std::vector<uint8_t> encodeRgbPng(const format::RgbImage& image) {
  static_assert(sizeof(format::Rgb) == 3);
  std::vector<uint8_t> out;
  if (!writePng(out, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, {}, [&](int y) {
        return const_cast<png_bytep>(
            reinterpret_cast<const uint8_t*>(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)]));
      }))
    throw std::runtime_error("the PNG encoder failed");
  return out;
}

}  // namespace showpic::cli
