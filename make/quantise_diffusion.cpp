#include "make/quantise_diffusion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "make/linear_light.h"

namespace showpic::make {
namespace {

struct Linear {
  float r = 0, g = 0, b = 0;
};

// Error diffusion passes on `share` of each pixel's error, and 75% of that
// where the error is large (more than 0.07 of full light in a component
// space), as in a hard edge or a colour outside the palette's range: the
// whole of it would spread in streaks and speckle far from where it arose.
// Chosen on bench/quality's 31 photos: against the whole error with no
// limit, the median butteraugli fell from 20.8 to 13.4 at 640x480x16 and
// from 5.2 to 3.2 at 640x480x256 (share 0.95), and the blurred CIEDE2000
// and the eye model's SSIM improved too (a limit of 0.04 or 0.1, or 50%
// of a large error, did less well).
constexpr float LargeError = 0.07f, LargeErrorShare = 0.75f;
// A palette of 16 colours or fewer has its colours far apart, and the
// error of showing a colour between two of them is large as a rule; there
// 85% of a large error is passed on. On the same photos that took the
// median blurred CIEDE2000 from 4.31 to 3.93 at ega16 and from 2.12 to
// 2.08 at vga16, and butteraugli from 11.3 to 10.2 at ega16 (9.42 to 9.47
// at vga16), better than both rivals on every measure on 28 photos or
// more (95%: fewer wins on the eye model's SSIM).
constexpr std::size_t FewColours = 16;
constexpr float FewColoursLargeErrorShare = 0.85f;

// The palette sorted by lightness: the nearest colour to a query lies
// among the entries whose lightness alone is not farther than the best
// found yet, which is a few entries either side of its own lightness.
class PaletteSearch {
 public:
  explicit PaletteSearch(const std::vector<Rgb>& palette) {
    const auto& lin = linearFromSrgbTable();
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const Linear v{lin[palette[i].r], lin[palette[i].g], lin[palette[i].b]};
      entries_.push_back({oklabFromLinear(v.r, v.g, v.b), v, static_cast<std::uint8_t>(i)});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& x, const Entry& y) { return x.lab.l < y.lab.l; });
  }

  struct Found {
    std::uint8_t index;
    Linear linear;
    Oklab lab;
  };

  Found nearest(Oklab q) const {
    const std::size_t n = entries_.size();
    std::size_t up = static_cast<std::size_t>(
        std::lower_bound(entries_.begin(), entries_.end(), q.l, [](const Entry& e, float l) { return e.lab.l < l; }) -
        entries_.begin());
    std::size_t down = up;
    std::size_t best = up < n ? up : n - 1;
    float bestDistance = squaredDistance(entries_[best].lab, q);
    for (; up < n; ++up) {
      const float dl = entries_[up].lab.l - q.l;
      if (dl * dl >= bestDistance) break;
      if (const float d = squaredDistance(entries_[up].lab, q); d < bestDistance) bestDistance = d, best = up;
    }
    while (down-- > 0) {
      const float dl = q.l - entries_[down].lab.l;
      if (dl * dl >= bestDistance) break;
      if (const float d = squaredDistance(entries_[down].lab, q); d < bestDistance) bestDistance = d, best = down;
    }
    const Entry& e = entries_[best];
    return {e.index, e.linear, e.lab};
  }

 private:
  struct Entry {
    Oklab lab;
    Linear linear;
    std::uint8_t index;
  };

  std::vector<Entry> entries_;
};

Linear linearOf(const std::uint8_t* p) {
  const auto& lin = linearFromSrgbTable();
  return {lin[p[0]], lin[p[1]], lin[p[2]]};
}

}  // namespace

std::vector<std::uint8_t> nearestColours(const RgbaImage& image, const std::vector<Rgb>& palette) {
  const PaletteSearch search(palette);
  std::vector<std::uint8_t> out(image.pixels.size() / RgbaImage::Channels);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Linear v = linearOf(&image.pixels[i * RgbaImage::Channels]);
    out[i] = search.nearest(oklabFromLinear(v.r, v.g, v.b)).index;
  }
  return out;
}

std::vector<std::uint8_t> diffuseErrors(const RgbaImage& image, const std::vector<Rgb>& palette, float share,
                                        std::optional<KeptColour> kept) {
  const PaletteSearch search(palette);
  const float largeErrorShare = palette.size() <= FewColours ? FewColoursLargeErrorShare : LargeErrorShare;
  const int w = image.width, h = image.height;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
  // Two rows of pending error (three components each), one spare element
  // at each end so the neighbours need no bounds tests.
  using Error = std::array<float, 3>;
  std::vector<Error> current(static_cast<std::size_t>(w) + 2), next(static_cast<std::size_t>(w) + 2);
  for (int y = 0; y < h; ++y) {
    const bool leftToRight = y % 2 == 0;
    const int step = leftToRight ? 1 : -1;
    std::fill(next.begin(), next.end(), Error{});
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      const std::size_t e = static_cast<std::size_t>(x) + 1;
      const std::uint8_t* pixel = &image.pixels[image.offset(x, y)];
      if (kept && Rgb{pixel[0], pixel[1], pixel[2]} == kept->colour) {
        out[static_cast<std::size_t>(y) * w + x] = kept->entry;
        continue;
      }
      const Linear v = linearOf(pixel);
      // The light this pixel should send, its error from the neighbours
      // included, within what a screen can send.
      const Linear want{std::clamp(v.r + current[e][0], 0.0f, 1.0f), std::clamp(v.g + current[e][1], 0.0f, 1.0f),
                        std::clamp(v.b + current[e][2], 0.0f, 1.0f)};
      const PaletteSearch::Found f = search.nearest(oklabFromLinear(want.r, want.g, want.b));
      out[static_cast<std::size_t>(y) * w + x] = f.index;
      const Error error = {want.r - f.linear.r, want.g - f.linear.g, want.b - f.linear.b};
      const float size = error[0] * error[0] + error[1] * error[1] + error[2] * error[2];
      const float passed = share * (size > LargeError * LargeError ? largeErrorShare : 1.0f);
      for (std::size_t c = 0; c < 3; ++c) {
        const float d = error[c] * passed;
        current[e + step][c] += d * (7.0f / 16);
        next[e - step][c] += d * (3.0f / 16);
        next[e][c] += d * (5.0f / 16);
        next[e + step][c] += d * (1.0f / 16);
      }
    }
    std::swap(current, next);
  }
  return out;
}

}  // namespace showpic::make
