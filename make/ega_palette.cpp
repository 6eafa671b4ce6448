#include "make/ega_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "display/screen.h"
#include "make/linear_light.h"

namespace showpic::make {
namespace {

// Pixels are gathered in bins of 4 bits a component, each standing for the
// mean colour of its pixels: few enough points to try every one of the 64
// candidates against all of them, close enough for colours a third of the
// range apart.
constexpr int BinBits = 4;
constexpr int BinShift = 8 - BinBits;
constexpr int BinsPerComponent = 1 << BinBits;
constexpr int MaxSwapPasses = 8;

struct Point {
  double r = 0, g = 0, b = 0, weight = 0;
};

std::vector<Point> histogram(const RgbaImage& image) {
  std::vector<Point> bins(BinsPerComponent * BinsPerComponent * BinsPerComponent);
  for (std::size_t i = 0; i < image.pixels.size(); i += RgbaImage::Channels) {
    const std::uint8_t* p = &image.pixels[i];
    Point& bin =
        bins[((p[0] >> BinShift) * BinsPerComponent + (p[1] >> BinShift)) * BinsPerComponent + (p[2] >> BinShift)];
    bin.r += p[0];
    bin.g += p[1];
    bin.b += p[2];
    bin.weight += 1;
  }
  std::vector<Point> points;
  for (const Point& bin : bins)
    if (bin.weight > 0) points.push_back({bin.r / bin.weight, bin.g / bin.weight, bin.b / bin.weight, bin.weight});
  return points;
}

using Distances = std::array<double, EgaColourValues>;

// A palette under construction with, for every point, its nearest and
// second-nearest palette colour, so that the error after adding or
// swapping one colour takes one pass over the points.
class Chooser {
 public:
  explicit Chooser(const RgbaImage& image) {
    for (const Point& p : histogram(image)) {
      const Oklab at =
          oklabFromSrgb(static_cast<std::uint8_t>(std::lround(p.r)), static_cast<std::uint8_t>(std::lround(p.g)),
                        static_cast<std::uint8_t>(std::lround(p.b)));
      Distances d{};
      for (int c = 0; c < EgaColourValues; ++c) {
        const Rgb e = display::rgbFromEgaColour(static_cast<std::uint8_t>(c));
        d[static_cast<std::size_t>(c)] = squaredDistance(at, oklabFromSrgb(e.r, e.g, e.b)) * p.weight;
      }
      distance_.push_back(d);
    }
    nearest_.resize(distance_.size());
  }

  std::vector<int> choose(int count) {
    // Greedy: add the colour that helps most while one still helps.
    double current = std::numeric_limits<double>::infinity();
    while (static_cast<int>(palette_.size()) < count) {
      const auto [candidate, e] = bestCandidate(NoSlot);
      if (candidate < 0 || e >= current) break;
      palette_.push_back(candidate);
      current = e;
      updateNearest();
    }
    // Swaps: replace one colour by another while that lowers the error.
    for (int pass = 0; pass < MaxSwapPasses; ++pass) {
      bool improved = false;
      for (std::size_t s = 0; s < palette_.size(); ++s) {
        const auto [candidate, e] = bestCandidate(s);
        if (candidate < 0 || e >= current) continue;
        palette_[s] = candidate;
        current = e;
        improved = true;
        updateNearest();
      }
      if (!improved) break;
    }
    // A colour chosen early may have been made redundant by later ones.
    for (std::size_t s = palette_.size(); s-- > 0;) {
      if (errorWith(NoColour, s) > current) continue;
      palette_.erase(palette_.begin() + static_cast<std::ptrdiff_t>(s));
      updateNearest();
    }
    return palette_;
  }

 private:
  static constexpr std::size_t NoSlot = std::numeric_limits<std::size_t>::max();
  static constexpr double Infinite = std::numeric_limits<double>::infinity();
  static constexpr int NoColour = -1;

  struct Nearest {
    std::size_t slot = NoSlot;
    double first = Infinite, second = Infinite;
  };

  void updateNearest() {
    for (std::size_t i = 0; i < distance_.size(); ++i) {
      Nearest n;
      for (std::size_t s = 0; s < palette_.size(); ++s) {
        const double d = distance_[i][static_cast<std::size_t>(palette_[s])];
        if (d < n.first) {
          n.second = n.first;
          n.first = d;
          n.slot = s;
        } else if (d < n.second) {
          n.second = d;
        }
      }
      nearest_[i] = n;
    }
  }

  // The error with colour c in slot `replaced` (or added, for NoSlot;
  // or slot `replaced` removed, for NoColour).
  double errorWith(int c, std::size_t replaced) const {
    double total = 0;
    for (std::size_t i = 0; i < distance_.size(); ++i) {
      const Nearest& n = nearest_[i];
      const double others = n.slot == replaced ? n.second : n.first;
      total += c == NoColour ? others : std::min(others, distance_[i][static_cast<std::size_t>(c)]);
    }
    return total;
  }

  std::pair<int, double> bestCandidate(std::size_t replaced) const {
    int best = -1;
    double bestError = Infinite;
    for (int c = 0; c < EgaColourValues; ++c) {
      if (std::find(palette_.begin(), palette_.end(), c) != palette_.end()) continue;
      const double e = errorWith(c, replaced);
      if (e < bestError) {
        best = c;
        bestError = e;
      }
    }
    return {best, bestError};
  }

  std::vector<Distances> distance_;
  std::vector<Nearest> nearest_;
  std::vector<int> palette_;
};

}  // namespace

std::vector<std::uint8_t> chooseEgaColours(const RgbaImage& image, int count) {
  const std::vector<int> chosen = Chooser(image).choose(count);
  return {chosen.begin(), chosen.end()};
}

}  // namespace showpic::make
