#include "tests/make/fixtures.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <stdexcept>

namespace showpic::make::testing {
namespace {

void put(RgbaImage& image, int x, int y, Rgb c, std::uint8_t alpha = 255) {
  std::uint8_t* p = &image.pixels[image.offset(x, y)];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = alpha;
}

RgbaImage blank(int width, int height) {
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * RgbaImage::Channels)};
}

void appendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

RgbaImage solid(int width, int height, Rgb colour, std::uint8_t alpha) {
  RgbaImage image = blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put(image, x, y, colour, alpha);
  return image;
}

RgbaImage gradient(int width, int height) {
  RgbaImage image = blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto r = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      const auto g = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      put(image, x, y, {r, g, static_cast<std::uint8_t>((r + g) / 2)});
    }
  return image;
}

RgbaImage noise(int width, int height, unsigned seed) {
  RgbaImage image = blank(width, height);
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random() & 0xFF);
  return image;
}

RgbaImage stripes(int width, int height, const std::vector<Rgb>& colours, int stripe) {
  RgbaImage image = blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put(image, x, y, colours[static_cast<std::size_t>(x / stripe) % colours.size()]);
  return image;
}

std::vector<std::uint8_t> encodeImage(const RgbaImage& image, FileType type) {
  constexpr int JpegQuality = 95;
  std::vector<std::uint8_t> out;
  const int w = image.width, h = image.height, n = RgbaImage::Channels;
  const void* data = image.pixels.data();
  int ok = 0;
  switch (type) {
    case FileType::Png: ok = stbi_write_png_to_func(appendToVector, &out, w, h, n, data, w * n); break;
    case FileType::Bmp: ok = stbi_write_bmp_to_func(appendToVector, &out, w, h, n, data); break;
    case FileType::Tga: ok = stbi_write_tga_to_func(appendToVector, &out, w, h, n, data); break;
    case FileType::Jpeg: ok = stbi_write_jpg_to_func(appendToVector, &out, w, h, n, data, JpegQuality); break;
  }
  if (!ok) throw std::runtime_error("cannot encode test image");
  return out;
}

std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = encodeImage(solid(1, 1, {1, 2, 3}), FileType::Png);
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more
  // bytes of fields, then the CRC over type and fields.
  constexpr std::size_t Type = 12, Width = 16, Height = 20, Crc = 29, CrcSpan = 17;
  putBigEndian(png, Width, width);
  putBigEndian(png, Height, height);
  putBigEndian(png, Crc, crc32(&png[Type], CrcSpan));
  return png;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace showpic::make::testing
