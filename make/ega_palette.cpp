#include "make/ega_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

#include "display/screen.h"
#include "make/linear_light.h"

namespace showpic::make {
namespace {

// Pixels are gathered in bins of 4 bits a component, each standing for the
// mean colour of its pixels: few enough points to score every candidate
// palette against all of them, close enough for colours a third of the
// range apart.
constexpr int BinBits = 4;
constexpr int BinShift = 8 - BinBits;
constexpr int BinsPerComponent = 1 << BinBits;
constexpr int MaxSwapPasses = 8;
constexpr std::size_t MaxColours = 16;  // the most an EGA shows at once
// Mixes of two colours are tried in eighths.
constexpr int MixSteps = 8;
// A colour is mixed from the EGA colours nearest it: only pairs among its
// NearColours nearest are scored (12 and 16 chose the same palettes on
// bench/quality's photos as 8, in more time).
constexpr int NearColours = 8;
// How much the dots of a mix count against it: a mix of a share t of one
// colour and 1 - t of another at Oklab distance d is noise of t(1 - t)d²,
// which the eye pools away in part. 0.2 did best on bench/quality's 31
// photos at ega16 (0.1 and 0.4: the same butteraugli wins, fewer on the
// blurred CIEDE2000), and left a quarter of the bands of choosing by the
// nearest colour alone in a sky gradient.
constexpr float MixNoiseWeight = 0.2f;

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

// The mixes of every pair of the EGA's colours (a colour with itself too):
// each as the eye sees it, its light pooled in linear light, with the
// noise of its dots added to the squared distance of a colour from it.
struct Mix {
  Oklab seen;
  float noise = 0;
};
using PairMixes = std::array<std::array<std::vector<Mix>, EgaColourValues>, EgaColourValues>;

const PairMixes& pairMixes() {
  static const PairMixes mixes = [] {
    PairMixes out;
    const auto& light = linearFromSrgbTable();
    for (int i = 0; i < EgaColourValues; ++i)
      for (int j = i; j < EgaColourValues; ++j) {
        const Rgb a = display::rgbFromEgaColour(static_cast<std::uint8_t>(i));
        const Rgb b = display::rgbFromEgaColour(static_cast<std::uint8_t>(j));
        const float spread = squaredDistance(oklabFromSrgb(a.r, a.g, a.b), oklabFromSrgb(b.r, b.g, b.b));
        std::vector<Mix>& m = out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        for (int k = i == j ? MixSteps : 0; k <= MixSteps; ++k) {
          const float t = static_cast<float>(k) / MixSteps;
          const auto mixed = [&](std::uint8_t x, std::uint8_t y) { return t * light[x] + (1 - t) * light[y]; };
          m.push_back({oklabFromLinear(mixed(a.r, b.r), mixed(a.g, b.g), mixed(a.b, b.b)),
                       MixNoiseWeight * t * (1 - t) * spread});
        }
        out[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = m;
      }
    return out;
  }();
  return mixes;
}

// How well each point of the image is shown by each palette: the point's
// weight times its squared distance from the best mix of two palette
// colours (the dots' noise included), since error diffusion shows a
// colour between palette colours by mixing them. A palette whose colours
// surround the image's shows it smoothly, where one of the nearest
// colours alone leaves gaps that diffusion cannot fill and shows as bands.
// A palette is built by adding the colour that helps most, then swapping
// one colour for another while that lowers the error.
class Chooser {
 public:
  explicit Chooser(const RgbaImage& image) {
    std::array<Oklab, EgaColourValues> ega;
    for (std::size_t c = 0; c < EgaColourValues; ++c) {
      const Rgb e = display::rgbFromEgaColour(static_cast<std::uint8_t>(c));
      ega[c] = oklabFromSrgb(e.r, e.g, e.b);
    }
    const PairMixes& mixes = pairMixes();
    for (const Point& p : histogram(image)) {
      const Oklab at =
          oklabFromSrgb(static_cast<std::uint8_t>(std::lround(p.r)), static_cast<std::uint8_t>(std::lround(p.g)),
                        static_cast<std::uint8_t>(std::lround(p.b)));
      const auto weight = static_cast<float>(p.weight);
      Costs costs;
      std::array<std::uint8_t, EgaColourValues> order;
      for (std::size_t c = 0; c < EgaColourValues; ++c) {
        costs.alone[c] = squaredDistance(at, ega[c]) * weight;
        order[c] = static_cast<std::uint8_t>(c);
      }
      std::partial_sort(order.begin(), order.begin() + NearColours, order.end(),
                        [&](std::uint8_t a, std::uint8_t b) { return costs.alone[a] < costs.alone[b]; });
      costs.rank.fill(NotNear);
      for (std::size_t k = 0; k < NearColours; ++k) costs.rank[order[k]] = static_cast<std::uint8_t>(k);
      for (std::size_t x = 0; x < NearColours; ++x)
        for (std::size_t y = x; y < NearColours; ++y) {
          float best = Infinite;
          for (const Mix& m : mixes[order[x]][order[y]]) best = std::min(best, squaredDistance(at, m.seen) + m.noise);
          costs.mixed[x * NearColours + y] = costs.mixed[y * NearColours + x] = best * weight;
        }
      points_.push_back(costs);
    }
    best_.assign(points_.size(), Infinite);
    without_.resize(points_.size());
  }

  std::vector<std::uint8_t> choose(int count) {
    double current = Infinite;
    while (static_cast<int>(palette_.size()) < count) {
      const auto [candidate, e] = bestCandidate(NoSlot);
      if (candidate < 0 || e >= current) break;
      palette_.push_back(static_cast<std::uint8_t>(candidate));
      current = e;
      update();
    }
    for (int pass = 0; pass < MaxSwapPasses; ++pass) {
      bool improved = false;
      for (std::size_t s = 0; s < palette_.size(); ++s) {
        const auto [candidate, e] = bestCandidate(s);
        if (candidate < 0 || e >= current) continue;
        palette_[s] = static_cast<std::uint8_t>(candidate);
        current = e;
        improved = true;
        update();
      }
      if (!improved) break;
    }
    // A colour chosen early may have been made redundant by later ones.
    for (std::size_t s = palette_.size(); s-- > 0;) {
      double without = 0;
      for (const auto& w : without_) without += w[s];
      if (without > current) continue;
      palette_.erase(palette_.begin() + static_cast<std::ptrdiff_t>(s));
      update();
    }
    return palette_;
  }

 private:
  static constexpr std::size_t NoSlot = std::numeric_limits<std::size_t>::max();
  static constexpr float Infinite = std::numeric_limits<float>::infinity();
  static constexpr std::uint8_t NotNear = 0xFF;

  struct Costs {
    std::array<float, EgaColourValues> alone;            // each EGA colour by itself
    std::array<std::uint8_t, EgaColourValues> rank;      // of the near colours, or NotNear
    std::array<float, NearColours * NearColours> mixed;  // pairs of near colours, by rank
  };

  // A point's cost with colours a and b (the same for one alone); a pair
  // not both near it is scored as its nearer colour alone.
  static float cost(const Costs& p, std::uint8_t a, std::uint8_t b) {
    const std::uint8_t ra = p.rank[a], rb = p.rank[b];
    if (ra != NotNear && rb != NotNear) return p.mixed[static_cast<std::size_t>(ra * NearColours + rb)];
    return std::min(p.alone[a], p.alone[b]);
  }

  // For every point, its cost with the palette and with each slot's colour
  // taken out, so that trying a colour in a slot takes one pass over the
  // points and the palette.
  void update() {
    const std::size_t n = palette_.size();
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Costs& p = points_[i];
      const auto bestWithout = [&](std::size_t skipped) {
        float best = Infinite;
        std::size_t first = 0, second = 0;
        for (std::size_t a = 0; a < n; ++a)
          for (std::size_t b = a; b < n; ++b)
            if (a != skipped && b != skipped)
              if (const float c = cost(p, palette_[a], palette_[b]); c < best) best = c, first = a, second = b;
        return std::tuple{best, first, second};
      };
      const auto [best, first, second] = bestWithout(NoSlot);
      best_[i] = best;
      without_[i].fill(best);
      without_[i][first] = std::get<0>(bestWithout(first));
      if (second != first) without_[i][second] = std::get<0>(bestWithout(second));
    }
  }

  // The error with colour c in slot `replaced`, or added for NoSlot.
  double errorWith(std::uint8_t c, std::size_t replaced) const {
    double total = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Costs& p = points_[i];
      float e = std::min(replaced == NoSlot ? best_[i] : without_[i][replaced], p.alone[c]);
      for (std::size_t s = 0; s < palette_.size(); ++s)
        if (s != replaced) e = std::min(e, cost(p, c, palette_[s]));
      total += e;
    }
    return total;
  }

  std::pair<int, double> bestCandidate(std::size_t replaced) const {
    int best = -1;
    double bestError = Infinite;
    for (int c = 0; c < EgaColourValues; ++c) {
      if (std::find(palette_.begin(), palette_.end(), c) != palette_.end()) continue;
      const double e = errorWith(static_cast<std::uint8_t>(c), replaced);
      if (e < bestError) {
        best = c;
        bestError = e;
      }
    }
    return {best, bestError};
  }

  std::vector<Costs> points_;
  std::vector<float> best_;
  std::vector<std::array<float, MaxColours>> without_;
  std::vector<std::uint8_t> palette_;
};

std::uint8_t nearestEgaColour(Rgb colour) {
  const Oklab at = oklabFromSrgb(colour.r, colour.g, colour.b);
  std::uint8_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int c = 0; c < EgaColourValues; ++c) {
    const Rgb e = display::rgbFromEgaColour(static_cast<std::uint8_t>(c));
    if (const float d = squaredDistance(at, oklabFromSrgb(e.r, e.g, e.b)); d < bestDistance)
      best = static_cast<std::uint8_t>(c), bestDistance = d;
  }
  return best;
}

// The image's colours when it has at most `count`: a drawing or a picture
// that had a palette before keeps each as its nearest EGA colour, as on the
// other displays.
std::optional<std::vector<Rgb>> fewColours(const RgbaImage& image, int count) {
  std::vector<Rgb> colours;
  for (std::size_t i = 0; i < image.pixels.size(); i += RgbaImage::Channels) {
    const Rgb c{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
    if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
    if (static_cast<int>(colours.size()) == count) return std::nullopt;
    colours.push_back(c);
  }
  return colours;
}

}  // namespace

std::vector<std::uint8_t> chooseEgaColours(const RgbaImage& image, int count) {
  count = std::min(count, static_cast<int>(MaxColours));
  if (const auto few = fewColours(image, count)) {
    std::vector<std::uint8_t> nearest;
    for (Rgb c : *few)
      if (const std::uint8_t n = nearestEgaColour(c); std::find(nearest.begin(), nearest.end(), n) == nearest.end())
        nearest.push_back(n);
    return nearest;
  }
  return Chooser(image).choose(count);
}

}  // namespace showpic::make
