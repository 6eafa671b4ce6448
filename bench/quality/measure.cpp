#include "bench/quality/measure.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "display/screen.h"
#include "tests/make/shell_run.h"

namespace showpic::bench {

double psnr(const make::RgbaImage& source, const format::RgbImage& shown) {
  if (source.width != shown.width || source.height != shown.height) throw std::runtime_error("sizes differ");
  double sum = 0;
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const auto a = source.at(x, y);
      const auto b = shown.at(x, y);
      const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
      sum += dr * dr + dg * dg + db * db;
    }
  const double mse = sum / (3.0 * source.width * source.height);
  if (mse == 0) return std::numeric_limits<double>::infinity();
  return 10 * std::log10(255.0 * 255.0 / mse);
}

format::RgbImage shownThroughDac(const format::IndexedImage& image, const format::Palette& palette) {
  format::RgbImage out(image.width, image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    out.pixels[i] = display::shownThroughDac(palette[image.pixels[i]]);
  return out;
}

format::RgbImage shownThroughDac(const make::RgbaImage& image) {
  format::RgbImage out(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.at(x, y) = display::shownThroughDac(image.at(x, y));
  return out;
}

Run runMeasured(const std::string& command) {
  const make::testing::ShellRun run = make::testing::runShell(command);
  if (run.exitCode != 0) throw std::runtime_error("failed: " + command);
  return {run.seconds, run.peakKilobytes};
}

double bestTime(const std::string& command, int runs) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace showpic::bench
