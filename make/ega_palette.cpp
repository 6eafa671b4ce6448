/*
 * Picks EGA colour values by one of two routes. The pixels are first scanned for distinct colours;
 * if they stay within the limit, each is matched on its own and `shown` plays no part. Otherwise
 * the scan is abandoned and chooseColours picks from all the EGA colours.
 */
#include "make/ega_palette.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "display/screen.h"
#include "make/linear_light.h"
#include "make/quantise_mixing.h"

namespace showpic::make {
namespace {

std::uint8_t nearestEgaColour(Rgb colour) {
  const Oklab at = oklabFromSrgb(colour.r, colour.g, colour.b);
  std::uint8_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int c = 0; c < EgaColourValues; ++c) {
    const Rgb e = display::rgbFromEgaColour(static_cast<std::uint8_t>(c));
    // Strictly less, so of equally near colours the lowest value wins.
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
    // Tested only for a colour not yet listed: with a count of 16, the 17th distinct colour ends
    // the scan. Alpha is not compared.
    if (static_cast<int>(colours.size()) == count) return std::nullopt;
    colours.push_back(c);
  }
  return colours;
}

}  // namespace

std::vector<std::uint8_t> chooseEgaColours(const RgbaImage& image, int count, Shown shown) {
  if (const auto few = fewColours(image, count)) {
    std::vector<std::uint8_t> nearest;
    // Two image colours can share a nearest EGA colour, so the result may be shorter than `few`;
    // it is in order of first appearance.
    for (Rgb c : *few)
      if (const std::uint8_t n = nearestEgaColour(c); std::find(nearest.begin(), nearest.end(), n) == nearest.end())
        nearest.push_back(n);
    return nearest;
  }
  std::vector<Rgb> ega;
  // Entry c is EGA value c, so a position in this list is itself a colour value.
  for (int c = 0; c < EgaColourValues; ++c) ega.push_back(display::rgbFromEgaColour(static_cast<std::uint8_t>(c)));
  return chooseColours(image, ega, count, shown);
}

}  // namespace showpic::make
