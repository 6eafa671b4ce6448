#include "make/dither_detail.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <memory>

#include "make/load.h"

namespace showpic::make {
namespace {

// The surroundings: a Gaussian of this sigma in pixels, some five pixels
// across, about the windows of a few dots in which structure shows. The
// difference from them is raised by this share. Both were chosen with
// bench/quality's perceptual comparison (31 photos at cga and hercules):
// a stronger or wider raise adds as much to the blurred colour error as it
// gains in structural similarity.
constexpr double SurroundSigma = 2.0;
constexpr double ContrastGain = 0.75;
// Gaussian taps are kept down to this fraction of the peak.
constexpr double SurroundTail = 0.004;

// CIELAB lightness (0..100) of light y (0..1, white 1), and back: a cube
// root above the curve's linear foot near black.
constexpr double FootLight = 216.0 / 24389, FootSlope = 24389.0 / 27, FootLightness = FootLight * FootSlope;

double lightnessOf(double y) { return y > FootLight ? 116 * std::cbrt(y) - 16 : FootSlope * y; }

double lightOf(double lightness) {
  if (lightness <= FootLightness) return lightness / FootSlope;
  const double root = (lightness + 16) / 116;
  return root * root * root;
}

}  // namespace

std::vector<float> withLocalContrastRaised(const std::vector<float>& light, int width, int height) {
  startImageLibrary();
  std::vector<float> lightness(light.size());
  std::transform(light.begin(), light.end(), lightness.begin(),
                 [](float y) { return static_cast<float>(lightnessOf(y)); });
  const vips::VImage image = vips::VImage::new_from_memory(lightness.data(), lightness.size() * sizeof(float), width,
                                                           height, 1, VIPS_FORMAT_FLOAT);
  const vips::VImage surround =
      image.gaussblur(SurroundSigma,
                      vips::VImage::option()->set("min_ampl", SurroundTail)->set("precision", VIPS_PRECISION_FLOAT));
  std::size_t bytes = 0;
  const std::unique_ptr<void, decltype(&g_free)> memory(surround.cast(VIPS_FORMAT_FLOAT).write_to_memory(&bytes),
                                                        g_free);
  const float* const around = static_cast<const float*>(memory.get());
  std::vector<float> out(light.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double raised = lightness[i] + ContrastGain * (lightness[i] - around[i]);
    out[i] = static_cast<float>(std::clamp(lightOf(raised), 0.0, 1.0));
  }
  return out;
}

}  // namespace showpic::make
