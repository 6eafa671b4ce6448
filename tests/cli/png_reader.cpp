#include "png_reader.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace showpic::cli::testing {

PngContent readPng(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngContent c;
  std::vector<std::vector<png_byte>> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error(path + " is not a valid PNG");
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  c.width = static_cast<int>(png_get_image_width(png, info));
  c.height = static_cast<int>(png_get_image_height(png, info));
  c.bitDepth = png_get_bit_depth(png, info);
  int type = png_get_color_type(png, info);
  c.indexed = type == PNG_COLOR_TYPE_PALETTE;
  if (c.indexed) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    for (int i = 0; i < count; ++i) c.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
    png_set_packing(png);  // one byte a pixel
  } else if (type != PNG_COLOR_TYPE_RGB || c.bitDepth != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error(path + " is neither indexed nor 8-bit RGB");
  }
  png_read_update_info(png, info);
  rows.assign(static_cast<size_t>(c.height), std::vector<png_byte>(png_get_rowbytes(png, info)));
  for (auto& row : rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  if (c.indexed) {
    c.indices = format::IndexedImage(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) c.indices.at(x, y) = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
  } else {
    c.rgb = format::RgbImage(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const png_byte* p = &rows[static_cast<size_t>(y)][static_cast<size_t>(x) * 3];
        c.rgb.at(x, y) = {p[0], p[1], p[2]};
      }
  }
  return c;
}

}  // namespace showpic::cli::testing
