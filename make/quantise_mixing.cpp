#include "make/quantise_mixing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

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
constexpr std::size_t MaxCandidates = 64, MaxChosen = 16;
constexpr float Infinite = std::numeric_limits<float>::infinity();
// Mixes of two colours are tried in eighths (and at the mix nearest in
// light, below).
constexpr int MixSteps = 8;
// A colour is mixed from the candidates nearest it: only pairs among its
// NearColours nearest are scored (12 and 16 chose the same palettes on
// bench/quality's photos as 8, in more time).
constexpr std::size_t NearColours = 8;
// How much the dots of a mix count against it: a mix of a share t of one
// colour and 1 - t of another at Oklab distance d is noise of t(1 - t)d²,
// which the eye pools away in part. 0.05 did best on bench/quality's 31
// photos at vga16 (0.02: fewer wins over pngquant on butteraugli and the
// eye model's SSIM; 0.1 and 0.2: fewer on all three) and as well as any
// at ega16, where it leaves a third of the bands of choosing the nearest
// colours alone in a smooth ramp.
constexpr float MixNoiseWeight = 0.05f;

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

// The mixes of every pair of candidates (a colour with itself too):
// each as the eye sees it, its light pooled in linear light, with the
// noise of its dots added to the squared distance of a colour from it.
struct Mix {
  Oklab seen;
  float noise = 0;
};
using PairMixes = std::vector<std::vector<Mix>>;  // pair (i, j) at i * MaxCandidates + j

PairMixes pairMixes(const std::vector<Rgb>& candidates) {
  PairMixes out(MaxCandidates * MaxCandidates);
  const auto& light = linearFromSrgbTable();
  for (std::size_t i = 0; i < candidates.size(); ++i)
    for (std::size_t j = i; j < candidates.size(); ++j) {
      const Rgb a = candidates[i], b = candidates[j];
      const float spread = squaredDistance(oklabFromSrgb(a.r, a.g, a.b), oklabFromSrgb(b.r, b.g, b.b));
      std::vector<Mix>& m = out[i * MaxCandidates + j];
      for (int k = i == j ? MixSteps : 0; k <= MixSteps; ++k) {
        const float t = static_cast<float>(k) / MixSteps;
        const auto mixed = [&](std::uint8_t x, std::uint8_t y) { return t * light[x] + (1 - t) * light[y]; };
        m.push_back({oklabFromLinear(mixed(a.r, b.r), mixed(a.g, b.g), mixed(a.b, b.b)),
                     MixNoiseWeight * t * (1 - t) * spread});
      }
      out[j * MaxCandidates + i] = m;
    }
  return out;
}

// A colour's light: linear sRGB, in which dots mix as the eye pools them.
struct Light {
  float r = 0, g = 0, b = 0;
};
Light lightOf(Rgb c) {
  const auto& light = linearFromSrgbTable();
  return {light[c.r], light[c.g], light[c.b]};
}

// The cost of the mix of a and b nearest q in light: eighths of a mix are
// too coarse near black, where a few light dots among dark ones make the
// shades of a shadow.
float projectedCost(Oklab at, Light q, Light a, Light b, float spread) {
  const float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b;
  const float length = dr * dr + dg * dg + db * db;
  if (length == 0) return Infinite;
  const float t = std::clamp(((q.r - a.r) * dr + (q.g - a.g) * dg + (q.b - a.b) * db) / length, 0.0f, 1.0f);
  return squaredDistance(at, oklabFromLinear(a.r + t * dr, a.g + t * dg, a.b + t * db)) +
         MixNoiseWeight * t * (1 - t) * spread;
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
  Chooser(const RgbaImage& image, const std::vector<Rgb>& candidates, Shown shown) : candidates_(candidates.size()) {
    std::vector<Oklab> seen;
    std::vector<Light> light;
    for (Rgb c : candidates) {
      seen.push_back(oklabFromSrgb(c.r, c.g, c.b));
      light.push_back(lightOf(c));
    }
    const PairMixes mixes = pairMixes(candidates);
    for (const Point& p : histogram(image)) {
      const Rgb rgb{static_cast<std::uint8_t>(std::lround(p.r)), static_cast<std::uint8_t>(std::lround(p.g)),
                    static_cast<std::uint8_t>(std::lround(p.b))};
      const Oklab at = oklabFromSrgb(rgb.r, rgb.g, rgb.b);
      const Light q = lightOf(rgb);
      const auto weight = static_cast<float>(p.weight);
      Costs costs;
      std::array<std::uint8_t, MaxCandidates> order;
      for (std::size_t c = 0; c < candidates_; ++c) {
        costs.alone[c] = squaredDistance(at, seen[c]) * weight;
        order[c] = static_cast<std::uint8_t>(c);
      }
      // Taking the nearest colour, a pixel is shown by one colour alone.
      const std::size_t near = shown == Shown::Mixed ? std::min(NearColours, candidates_) : 0;
      std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(near),
                        order.begin() + static_cast<std::ptrdiff_t>(candidates_),
                        [&](std::uint8_t a, std::uint8_t b) { return costs.alone[a] < costs.alone[b]; });
      costs.rank.fill(NotNear);
      for (std::size_t k = 0; k < near; ++k) costs.rank[order[k]] = static_cast<std::uint8_t>(k);
      for (std::size_t x = 0; x < near; ++x)
        for (std::size_t y = x; y < near; ++y) {
          float best = Infinite;
          for (const Mix& m : mixes[order[x] * MaxCandidates + order[y]])
            best = std::min(best, squaredDistance(at, m.seen) + m.noise);
          best = std::min(best, projectedCost(at, q, light[order[x]], light[order[y]],
                                              squaredDistance(seen[order[x]], seen[order[y]])));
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
  static constexpr std::uint8_t NotNear = 0xFF;

  struct Costs {
    std::array<float, MaxCandidates> alone;              // each candidate by itself
    std::array<std::uint8_t, MaxCandidates> rank;        // of the near colours, or NotNear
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
    for (std::size_t c = 0; c < candidates_; ++c) {
      if (std::find(palette_.begin(), palette_.end(), c) != palette_.end()) continue;
      const double e = errorWith(static_cast<std::uint8_t>(c), replaced);
      if (e < bestError) {
        best = static_cast<int>(c);
        bestError = e;
      }
    }
    return {best, bestError};
  }

  std::size_t candidates_;
  std::vector<Costs> points_;
  std::vector<float> best_;
  std::vector<std::array<float, MaxChosen>> without_;
  std::vector<std::uint8_t> palette_;
};

}  // namespace

std::vector<std::uint8_t> chooseColours(const RgbaImage& image, const std::vector<Rgb>& candidates, int count,
                                        Shown shown) {
  const std::vector<Rgb> used(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(
                                                                           std::min(candidates.size(), MaxCandidates)));
  return Chooser(image, used, shown).choose(std::min(count, static_cast<int>(MaxChosen)));
}

}  // namespace showpic::make
