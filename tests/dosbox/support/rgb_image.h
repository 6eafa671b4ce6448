// A screen as the user sees it: width × height colours, 8 bits a component,
// row-major, top row first. What DOSBox's screenshots are turned into and
// what the expected pictures are compared against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace showpic::dosbox {

struct Colour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

static_assert(sizeof(Colour) == 3, "rows of Colour are read and written as PNG rows");

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;

  RgbImage() = default;
  RgbImage(int w, int h, Colour fill = {})
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
  Colour at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Colour& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads any PNG (grey, indexed, RGB, with or without alpha, 8 or 16 bits)
// as 8-bit RGB; alpha is dropped. Throws std::runtime_error naming the file.
RgbImage loadPng(const std::filesystem::path& file);
// Writes an 8-bit RGB PNG. Throws std::runtime_error naming the file.
void savePng(const RgbImage& image, const std::filesystem::path& file);

std::string describe(Colour c);

}  // namespace showpic::dosbox
