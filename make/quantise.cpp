#include "make/quantise.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>

#include "display/screen.h"
#include "format/layout.h"
#include "format/run_length.h"
#include "make/dither.h"
#include "make/ega_palette.h"
#include "make/error.h"
#include "make/quantise_diffusion.h"
#include "make/quantise_mixing.h"

namespace showpic::make {
namespace {

// libimagequant's speed/quality trade-off (1 slowest .. 10 fastest). 5
// came within 0.15 dB of its default, 4, on every benchmark picture, at
// less than half the time on the slowest (640x480 noise); 8 and above cut
// the input to fewer bits and cost up to 2 dB (bench/quality).
constexpr int QuantiserSpeed = 5;
// libimagequant's OpenMP threads (DefaultQuantiserThreads): two. A picture
// for a DOS screen is too small to gain from more (640x480 noise measured
// 0.3 s with two, 1.1 s with eight on a busy machine, where waiting
// threads spin), and with one the library takes a coarser path (1 dB less
// on the same picture). Two to eight gave the same pictures.

struct AttrDeleter {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageDeleter {
  void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultDeleter {
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

void check(liq_error status, const char* what) {
  if (status != LIQ_OK)
    throw Error(std::string("colour reduction failed (") + what + ", code " + std::to_string(status) + ")");
}

std::unique_ptr<liq_attr, AttrDeleter> libraryAttributes(int colours, int threads) {
  omp_set_num_threads(threads);
  std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
  if (!attr) throw Error("colour reduction failed (out of memory)");
  check(liq_set_max_colors(attr.get(), colours), "colour count");
  check(liq_set_min_posterization(attr.get(), display::DacDroppedBits), "posterisation");
  check(liq_set_speed(attr.get(), QuantiserSpeed), "speed");
  return attr;
}

// libimagequant's choice of `colours` colours, the `fixed` ones among
// them, each as the DAC shows it. (Only the palette: mapToPalette maps the
// pixels to it.)
std::vector<Rgb> libraryPalette(const RgbaImage& image, int colours, const std::vector<Rgb>& fixed, int threads) {
  const auto attr = libraryAttributes(colours, threads);
  std::unique_ptr<liq_image, ImageDeleter> liqImage(
      liq_image_create_rgba(attr.get(), image.pixels.data(), image.width, image.height, 0));
  if (!liqImage)
    throw Error("colour reduction failed (image of " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + ")");
  for (const Rgb& c : fixed) check(liq_image_add_fixed_color(liqImage.get(), {c.r, c.g, c.b, 255}), "fixed colour");
  liq_result* raw = nullptr;
  check(liq_image_quantize(liqImage.get(), attr.get(), &raw), "quantisation");
  std::unique_ptr<liq_result, ResultDeleter> result(raw);
  const liq_palette* palette = liq_get_palette(result.get());
  std::vector<Rgb> out;
  for (unsigned i = 0; i < palette->count; ++i) {
    const liq_color& c = palette->entries[i];
    // libimagequant gave colours of 6 significant bits; store each as the
    // colour the DAC shows for it, so the file holds what was optimised.
    out.push_back(display::shownThroughDac(Rgb{c.r, c.g, c.b}));
  }
  return out;
}

// How much of each pixel's error the diffusion passes on. A screen of at
// most 320 pixels across (a VGA's 320x200) has pixels large enough to be
// seen one by one, where dither patterns show as noise: there less of it,
// on bench/quality's 31 photos at vga256 0.65 against 0.95 made butteraugli
// better than pngquant's on 25 photos against 23, the blurred CIEDE2000 on
// 28 against 7, the eye model's SSIM on 31 against 19 (0.75: 27, 22, 31).
// At 640 pixels across the eye pools them, and 0.95 did best there (0.85:
// fewer wins on every measure at 640x480x16).
constexpr int LargePixelsWidth = 320;
constexpr float LargePixelsShare = 0.65f, SmallPixelsShare = 0.95f;

// Each pixel of the image as a palette index; pixels of the background
// colour, when the palette holds `shownBackground`, get exactly it.
std::vector<std::uint8_t> mapToPalette(const RgbaImage& image, const std::vector<Rgb>& palette, Dither dither,
                                       std::optional<Rgb> background, Rgb shownBackground) {
  const float share = image.width <= LargePixelsWidth ? LargePixelsShare : SmallPixelsShare;
  std::optional<KeptColour> kept;
  if (const auto at = std::find(palette.begin(), palette.end(), shownBackground); background && at != palette.end())
    kept = KeptColour{*background, static_cast<std::uint8_t>(at - palette.begin())};
  switch (dither) {
    case Dither::None: return nearestColours(image, palette);
    case Dither::FloydSteinberg: return diffuseErrors(image, palette, share, kept);
    case Dither::Ordered: return orderedDither(image, palette);
  }
  return {};
}

// The stored component whose DAC colour comes nearest to `c`: rounding to
// 6 bits rather than cutting the low bits off, which the display would do.
std::uint8_t nearestDacComponent(std::uint8_t c) {
  std::uint8_t best = 0;
  for (int v = 0; v < 256; ++v) {
    const std::uint8_t shown = display::shownThroughDac(Rgb{static_cast<std::uint8_t>(v), 0, 0}).r;
    if (std::abs(shown - c) < std::abs(best - c)) best = shown;
  }
  return best;
}

std::uint32_t key(const std::uint8_t* p) { return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]; }

// An image of no more distinct colours than the palette holds (a drawing,
// a logo, a picture that had a palette before) needs no quantiser and no
// dithering: each colour gets the nearest colour the DAC can show, and
// every pixel its own colour. Nothing when there are more colours.
std::optional<ReducedPicture> exactColours(const RgbaImage& image, int bits, int colours) {
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  for (std::size_t i = 0; i < image.pixels.size(); i += RgbaImage::Channels) {
    if (index.size() > static_cast<std::size_t>(colours)) return std::nullopt;
    index.emplace(key(&image.pixels[i]), 0);
  }
  if (index.size() > static_cast<std::size_t>(colours)) return std::nullopt;

  std::array<std::uint8_t, 256> nearest{};
  for (int c = 0; c < 256; ++c)
    nearest[static_cast<std::size_t>(c)] = nearestDacComponent(static_cast<std::uint8_t>(c));
  ReducedPicture out{image.width, image.height, bits, {}, {}};
  // Colours in a fixed order; two that the DAC shows alike share an entry.
  std::map<std::uint32_t, std::uint8_t> entryOf;
  std::vector<std::uint32_t> sorted;
  for (const auto& [k, unused] : index) sorted.push_back(k);
  std::sort(sorted.begin(), sorted.end());
  for (std::uint32_t k : sorted) {
    const Rgb shown{nearest[k >> 16], nearest[(k >> 8) & 0xFF], nearest[k & 0xFF]};
    const std::uint32_t shownKey = std::uint32_t{shown.r} << 16 | std::uint32_t{shown.g} << 8 | shown.b;
    const auto [it, fresh] = entryOf.emplace(shownKey, static_cast<std::uint8_t>(out.palette.size()));
    if (fresh) out.palette.push_back(shown);
    index[k] = it->second;
  }
  out.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); i += RgbaImage::Channels)
    out.pixels.push_back(index[key(&image.pixels[i])]);
  return out;
}

int squaredDistance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Puts palette entry order[k] at k, renumbering the pixels to match.
void reorderPalette(ReducedPicture& picture, const std::vector<std::size_t>& order) {
  std::vector<std::uint8_t> newValue(order.size());
  std::vector<Rgb> palette(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    newValue[order[k]] = static_cast<std::uint8_t>(k);
    palette[k] = picture.palette[order[k]];
  }
  picture.palette = std::move(palette);
  for (std::uint8_t& p : picture.pixels) p = newValue[p];
}

bool hasColour(const RgbaImage& image, Rgb colour) {
  for (std::size_t i = 0; i < image.pixels.size(); i += RgbaImage::Channels)
    if (Rgb{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]} == colour) return true;
  return false;
}

// `chosen` with `colour` among them, in place of the chosen one nearest to
// it when there is no room.
void includeColour(std::vector<Rgb>& chosen, Rgb colour, int colours) {
  if (std::find(chosen.begin(), chosen.end(), colour) != chosen.end()) return;
  if (static_cast<int>(chosen.size()) < colours) return chosen.push_back(colour);
  *std::min_element(chosen.begin(), chosen.end(),
                    [&](Rgb a, Rgb b) { return squaredDistance(a, colour) < squaredDistance(b, colour); }) = colour;
}

// A palette of few colours for error diffusion is chosen among
// libimagequant's choice of MixingCandidates times as many, for how well
// diffusion mixes them (quantise_mixing.h): libimagequant's own 16 leave
// out colours, such as the warm tints of grey rock, that no mix of the
// rest reaches. On bench/quality's 31 photos at vga16 this made
// butteraugli better than pngquant's on 30 photos against 23, the blurred
// CIEDE2000 on 29 against 18, the eye model's SSIM on 29 against 31 (1.5
// times as many: 27, 28, 27; 3 times: 24, 24, 27).
constexpr int MixingCandidates = 2;
constexpr int MostColoursMixed = 16;

// The palette of at most `colours` DAC colours for the image, the `fixed`
// ones among them.
std::vector<Rgb> dacPalette(const RgbaImage& image, int colours, const std::vector<Rgb>& fixed, Dither dither,
                            int threads) {
  if (dither != Dither::FloydSteinberg || colours > MostColoursMixed)
    return libraryPalette(image, colours, fixed, threads);
  const std::vector<Rgb> candidates = libraryPalette(image, colours * MixingCandidates, fixed, threads);
  std::vector<Rgb> palette;
  for (std::uint8_t i : chooseColours(image, candidates, colours, Shown::Mixed)) palette.push_back(candidates[i]);
  for (Rgb c : fixed) includeColour(palette, c, colours);
  return palette;
}

}  // namespace

Rgb displayedColour(const Target& target, Rgb colour) {
  switch (target.colours) {
    case ColourSpace::Monochrome: return colour;
    case ColourSpace::Ega: return display::rgbFromEgaColour(display::egaColourFromRgb(colour));
    case ColourSpace::Dac: break;
  }
  return {nearestDacComponent(colour.r), nearestDacComponent(colour.g), nearestDacComponent(colour.b)};
}

void putNearestColourFirst(ReducedPicture& picture, Rgb colour) {
  if (picture.palette.empty()) return;
  const auto nearest = std::min_element(picture.palette.begin(), picture.palette.end(), [&](Rgb a, Rgb b) {
    return squaredDistance(a, colour) < squaredDistance(b, colour);
  });
  std::vector<std::size_t> order(picture.palette.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::swap(order[0], order[static_cast<std::size_t>(nearest - picture.palette.begin())]);
  reorderPalette(picture, order);
}

namespace {

// Planar palettes are ordered on every RowSampleStep-th row, in at most
// MaxSwapPasses passes over the swaps. Every 16th row and two passes came
// within 0.4% of every 8th and three on bench/quality's 31 photos at
// vga16 and ega16, in 30% less time for the whole make.
constexpr int RowSampleStep = 16;
constexpr int MaxSwapPasses = 2;
constexpr double MaxColoursPerByte = 4;

// The pixels of one 8-pixel byte of a sampled row: which colours occur and
// at which bits, so that any renaming of the values gives the byte of each
// plane from a few ORs.
struct PixelByte {
  std::uint8_t colours = 0;
  std::array<std::uint8_t, layout::PixelsPerByte> colour{}, mask{};
};

class PlanarSample {
 public:
  explicit PlanarSample(const ReducedPicture& picture)
      : planes_(picture.bitsPerPixel),
        lineLength_((static_cast<std::size_t>(picture.width) + layout::PixelsPerByte - 1) / layout::PixelsPerByte) {
    for (int y = 0; y < picture.height; y += RowSampleStep)
      for (std::size_t b = 0; b < lineLength_; ++b) {
        PixelByte byte;
        for (unsigned i = 0; i < layout::PixelsPerByte; ++i) {
          const std::size_t x = b * layout::PixelsPerByte + i;
          if (x >= static_cast<std::size_t>(picture.width)) break;
          const std::uint8_t c =
              picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + x];
          std::uint8_t k = 0;
          while (k < byte.colours && byte.colour[k] != c) ++k;
          if (k == byte.colours) byte.colour[byte.colours++] = c;
          byte.mask[k] |= static_cast<std::uint8_t>(0x80u >> i);
        }
        bytes_.push_back(byte);
      }
  }

  double coloursPerByte() const {
    std::size_t colours = 0;
    for (const PixelByte& byte : bytes_) colours += byte.colours;
    return static_cast<double>(colours) / static_cast<double>(std::max<std::size_t>(bytes_.size(), 1));
  }

  // Run-length bytes of the sample with pixel value v renamed newValue[v].
  std::size_t codeBytes(const std::vector<std::uint8_t>& newValue) const {
    std::vector<std::uint8_t> line(lineLength_);
    std::size_t total = 0;
    for (std::size_t start = 0; start < bytes_.size(); start += lineLength_)
      for (int p = 0; p < planes_; ++p) {
        for (std::size_t b = 0; b < lineLength_; ++b) {
          const PixelByte& byte = bytes_[start + b];
          std::uint8_t v = 0;
          for (std::uint8_t k = 0; k < byte.colours; ++k)
            if (newValue[byte.colour[k]] >> p & 1) v |= byte.mask[k];
          line[b] = v;
        }
        total += format::encodedLineBytes(line);
      }
    return total;
  }

 private:
  int planes_;
  std::size_t lineLength_;
  std::vector<PixelByte> bytes_;
};

// Planar pictures: the bytes are bit planes, so which value a colour gets
// decides how its areas pack. Swap values (entry 0 stays) while a swap
// makes a sample of the rows smaller.
void orderPlanarPalette(ReducedPicture& picture) {
  const std::size_t n = picture.palette.size();
  std::vector<std::uint8_t> newValue(n);
  std::iota(newValue.begin(), newValue.end(), std::uint8_t{0});
  const PlanarSample sample(picture);
  std::size_t best = sample.codeBytes(newValue);
  // Where bytes hold many colours (noise, fine dithering) runs are rare
  // whatever the order, and the search would take longest.
  if (sample.coloursPerByte() > MaxColoursPerByte) return;
  for (int pass = 0; pass < MaxSwapPasses; ++pass) {
    bool improved = false;
    for (std::size_t a = 1; a < n; ++a)
      for (std::size_t b = a + 1; b < n; ++b) {
        std::swap(newValue[a], newValue[b]);
        const std::size_t bytes = sample.codeBytes(newValue);
        if (bytes < best) {
          best = bytes;
          improved = true;
        } else {
          std::swap(newValue[a], newValue[b]);
        }
      }
    if (!improved) break;
  }
  std::vector<std::size_t> order(n);
  for (std::size_t old = 0; old < n; ++old) order[newValue[old]] = old;
  reorderPalette(picture, order);
}

}  // namespace

void orderPaletteForRunLength(ReducedPicture& picture) {
  if (picture.bitsPerPixel > 1 && picture.bitsPerPixel < layout::BytePerPixelBits && picture.palette.size() > 2)
    return orderPlanarPalette(picture);
  if (picture.bitsPerPixel != layout::BytePerPixelBits || picture.palette.size() <= layout::RunFlagMask) return;
  // A lone pixel of a value that looks like a run code (0xC0 and up) takes
  // a run of one, two bytes: give the values below 0xC0 to the colours
  // that stand alone most often.
  std::vector<long> lone(picture.palette.size());
  const std::size_t width = static_cast<std::size_t>(picture.width);
  for (std::size_t row = 0; row < picture.pixels.size(); row += width)
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &picture.pixels[row + x];
      if ((x == 0 || p[-1] != *p) && (x + 1 == width || p[1] != *p)) ++lone[*p];
    }
  std::vector<std::size_t> order(picture.palette.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin() + 1, order.end(), [&](std::size_t a, std::size_t b) { return lone[a] > lone[b]; });
  reorderPalette(picture, order);
}

ReducedPicture reduceColours(const RgbaImage& image, const Target& target, int colours, Dither dither, int threads,
                             std::optional<Rgb> background) {
  if (colours < 2 || colours > target.maxColours())
    throw Error("the colour count must be 2 to " + std::to_string(target.maxColours()) + " for " +
                std::to_string(target.bitsPerPixel) + " bits per pixel, not " + std::to_string(colours));

  switch (target.colours) {
    case ColourSpace::Monochrome:
      return {image.width, image.height, target.bitsPerPixel, ditherToBlackAndWhite(image, dither), {}};
    case ColourSpace::Ega: {
      std::vector<Rgb> fixed;
      const Shown shown = dither == Dither::None ? Shown::Nearest : Shown::Mixed;
      for (std::uint8_t n : chooseEgaColours(image, colours, shown)) fixed.push_back(display::rgbFromEgaColour(n));
      if (background && hasColour(image, *background))
        includeColour(fixed, displayedColour(target, *background), colours);
      return {image.width, image.height, target.bitsPerPixel,
              mapToPalette(image, fixed, dither, background, displayedColour(target, background.value_or(Rgb{}))),
              fixed};
    }
    case ColourSpace::Dac: break;
  }
  if (auto exact = exactColours(image, target.bitsPerPixel, colours)) return std::move(*exact);
  std::vector<Rgb> fixed;
  if (background && hasColour(image, *background)) fixed.push_back(displayedColour(target, *background));
  std::vector<Rgb> palette = dacPalette(image, colours, fixed, dither, threads);
  std::vector<std::uint8_t> pixels =
      mapToPalette(image, palette, dither, background, displayedColour(target, background.value_or(Rgb{})));
  return {image.width, image.height, target.bitsPerPixel, std::move(pixels), std::move(palette)};
}

}  // namespace showpic::make
