#include "make/dither_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "display/screen.h"

namespace showpic::make {
namespace {

// Taps of the blur's autocorrelation below this share of its peak are left
// out.
constexpr double Tail = 1e-3;
// Swaps stay within blocks of this many columns and rows, so each block
// keeps the number of white pixels the diffusion gave it: dots move
// freely within it, but cannot drift out of the shadows over many swaps.
constexpr int BlockWidth = 8, BlockHeight = 4;
// Passes over the picture: the search stops when a pass changes fewer than
// one pixel in QuietShare, or after MaxPasses (on photos the first pass
// moves about one pixel in five, the third one in forty, and later passes
// hardly change what the eye model sees).
constexpr int MaxPasses = 3;
constexpr std::size_t QuietShare = 2000;

// The autocorrelation of a sampled Gaussian of this sigma, from offset
// -radius to +radius: how much a change at one pixel and a change at
// another pixel `d` away see of each other through the blur.
std::vector<double> autocorrelation(double sigma, int& radius) {
  const int reach = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<double> g;
  double sum = 0;
  for (int k = -reach; k <= reach; ++k) sum += g.emplace_back(std::exp(-k * k / (2 * sigma * sigma)));
  for (double& v : g) v /= sum;
  const int n = static_cast<int>(g.size());
  std::vector<double> full(static_cast<std::size_t>(2 * n - 1));
  for (int d = -(n - 1); d <= n - 1; ++d)
    for (int k = std::max(0, -d); k < std::min(n, n - d); ++k)
      full[static_cast<std::size_t>(d + n - 1)] += g[static_cast<std::size_t>(k)] * g[static_cast<std::size_t>(k + d)];
  radius = n - 1;
  while (radius > 0 && full[static_cast<std::size_t>(n - 1 + radius)] < Tail * full[static_cast<std::size_t>(n - 1)])
    --radius;
  return {full.begin() + (n - 1 - radius), full.begin() + (n + radius)};
}

class Search {
 public:
  Search(const std::vector<float>& light, int width, int height, EyeBlur blur, std::vector<std::uint8_t> halftone)
      : w_(width), h_(height), g_(std::move(halftone)) {
    cx_ = autocorrelation(blur.across, rx_);
    cy_ = autocorrelation(blur.down, ry_);
    c0_ = at(cx_, rx_, 0) * at(cy_, ry_, 0);
    // The error seen through the blur's autocorrelation: separable, one
    // pass along the rows and one down the columns.
    std::vector<double> rows(g_.size());
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        double acc = 0;
        for (int d = std::max(-rx_, -x); d <= std::min(rx_, w_ - 1 - x); ++d) {
          const std::size_t i = index(x + d, y);
          acc += at(cx_, rx_, d) * (g_[i] - static_cast<double>(light[i]));
        }
        rows[index(x, y)] = acc;
      }
    error_.assign(g_.size(), 0.0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        double acc = 0;
        for (int d = std::max(-ry_, -y); d <= std::min(ry_, h_ - 1 - y); ++d)
          acc += at(cy_, ry_, d) * rows[index(x, y + d)];
        error_[index(x, y)] = acc;
      }
  }

  // One pass in raster order; the number of pixels changed.
  std::size_t pass() {
    std::size_t changed = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) changed += improve(x, y);
    return changed;
  }

  std::vector<std::uint8_t> result() && { return std::move(g_); }

 private:
  static double at(const std::vector<double>& c, int radius, int d) { return c[static_cast<std::size_t>(d + radius)]; }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
  double correlation(int dx, int dy) const {
    return std::abs(dx) > rx_ || std::abs(dy) > ry_ ? 0 : at(cx_, rx_, dx) * at(cy_, ry_, dy);
  }

  // The best swap of pixel (x, y) with a neighbour of the other colour, if
  // it lowers the blurred squared error; the number of pixels it changed.
  std::size_t improve(int x, int y) {
    const std::size_t m = index(x, y);
    const double a = g_[m] ? -1 : 1;  // the change of the pixel's light
    double best = 0;
    int bestX = x, bestY = y;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, v = y + dy;
        if ((dx == 0 && dy == 0) || u < 0 || v < 0 || u >= w_ || v >= h_ || g_[index(u, v)] == g_[m] ||
            x / BlockWidth != u / BlockWidth || y / BlockHeight != v / BlockHeight)
          continue;
        const double delta = 2 * c0_ - 2 * correlation(dx, dy) + 2 * a * (error_[m] - error_[index(u, v)]);
        if (delta < best) best = delta, bestX = u, bestY = v;
      }
    if (bestX == x && bestY == y) return 0;
    change(x, y, a);
    change(bestX, bestY, -a);
    return 2;
  }

  void change(int x, int y, double a) {
    g_[index(x, y)] = a > 0;
    for (int dy = std::max(-ry_, -y); dy <= std::min(ry_, h_ - 1 - y); ++dy) {
      const double row = a * at(cy_, ry_, dy);
      double* e = &error_[index(x, y + dy)];
      for (int dx = std::max(-rx_, -x); dx <= std::min(rx_, w_ - 1 - x); ++dx) e[dx] += row * at(cx_, rx_, dx);
    }
  }

  int w_, h_;
  std::vector<std::uint8_t> g_;  // the halftone
  std::vector<double> error_;    // its error against the image, through the autocorrelation
  std::vector<double> cx_, cy_;  // the autocorrelation across and down
  int rx_ = 0, ry_ = 0;
  double c0_ = 0;
};

}  // namespace

EyeBlur eyeBlurOfTwoColourScreen(int width, int height) {
  const display::ScreenModeInfo& cga = display::screenModeInfo(display::ScreenMode::Cga640x200x2);
  const display::ScreenModeInfo& screen = width <= cga.width && height <= cga.height
                                              ? cga
                                              : display::screenModeInfo(display::ScreenMode::Hercules720x348x2);
  return eyeBlurOfScreen(screen.width, screen.height);
}

std::vector<std::uint8_t> searchHalftone(const std::vector<float>& light, int width, int height, EyeBlur blur,
                                         std::vector<std::uint8_t> start) {
  Search search(light, width, height, blur, std::move(start));
  const std::size_t quiet = light.size() / QuietShare;
  int passes = 0;
  while (passes++ < MaxPasses && search.pass() > quiet) continue;
  return std::move(search).result();
}

}  // namespace showpic::make
