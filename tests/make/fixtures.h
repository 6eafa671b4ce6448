// Small generated images for the image pipeline's tests, and the files
// they are written as.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "make/image.h"

namespace showpic::make::testing {

RgbaImage solid(int width, int height, Rgb colour, std::uint8_t alpha = 255);
// Red rises left to right, green top to bottom, blue is their mean.
RgbaImage gradient(int width, int height);
// Every pixel an independent random colour, the same for the same seed.
RgbaImage noise(int width, int height, unsigned seed);
// Vertical stripes of `colours` in turn, each `stripe` pixels wide: sharp
// edges, and exactly those colours.
RgbaImage stripes(int width, int height, const std::vector<Rgb>& colours, int stripe);

enum class FileType { Png, Bmp, Tga, Jpeg, Webp, Tiff, Avif, Jxl };
std::vector<std::uint8_t> encodeImage(const RgbaImage& image, FileType type);

// A PNG whose header claims `width` x `height` (CRC fixed up), with the
// pixel data of a 1x1 image behind it.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height);

// Decompression bombs: a few bytes whose header claims 11585 x 11585
// pixels (just within the pixel limit), as a raw 24-bit BMP, a run-length
// BMP, a run-length TGA and a JPEG whose frame header was rewritten.
std::vector<std::uint8_t> bmpBomb();
std::vector<std::uint8_t> runLengthBmpBomb();
std::vector<std::uint8_t> tgaBomb();
std::vector<std::uint8_t> jpegBomb();
// A HEIF of a plain 8000 x 8000 grey: under a kilobyte, decoded whole.
std::vector<std::uint8_t> heifBomb();
// A plain grey AVIF of side x side pixels at `bits` (8, 10 or 12) a
// component, with an alpha band if asked: a few hundred bytes.
std::vector<std::uint8_t> plainAvif(int side, int bits, bool alpha);
// The same padded to `bytes` with a box that holds no image ("free").
std::vector<std::uint8_t> paddedHeif(std::vector<std::uint8_t> heif, std::size_t bytes);
// A plain grey JPEG XL of side x side pixels in the container format,
// padded to `bytes` with an XML box.
std::vector<std::uint8_t> paddedJxl(int side, std::size_t bytes);
// A plain grey TIFF of side x side pixels in deflate-compressed tiles of
// 1024 x 1024.
std::vector<std::uint8_t> plainTiledTiff(int side);
// A 64x64 progressive JPEG whose frame header claims 11585 x 11585.
std::vector<std::uint8_t> progressiveJpegBomb();
// `text` gzip-compressed.
std::vector<std::uint8_t> gzipped(const std::string& text);
// A 35-byte GIF whose screen is 11000 x 12000 around a 1x1 image.
std::vector<std::uint8_t> gifCanvasBomb();

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
// An image file decoded as make decodes it.
RgbaImage readImage(const std::filesystem::path& path);

}  // namespace showpic::make::testing
