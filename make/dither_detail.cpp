#include "make/dither_detail.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "make/linear_light.h"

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
// The Gaussian reaches this many sigmas.
constexpr double SurroundReach = 3;

// The surroundings of every pixel: a separable Gaussian blur, the edge
// pixels repeated beyond the edges. Written out rather than asked of
// libvips: this process does not otherwise start the library for a
// two-colour picture (the image is decoded and fitted in a child), and
// starting it would cost a third of the make.
std::vector<float> surroundings(const std::vector<float>& values, int width, int height) {
  const int reach = static_cast<int>(std::ceil(SurroundReach * SurroundSigma));
  std::vector<float> taps;
  float sum = 0;
  for (int d = -reach; d <= reach; ++d)
    sum += taps.emplace_back(static_cast<float>(std::exp(-d * d / (2 * SurroundSigma * SurroundSigma))));
  for (float& t : taps) t /= sum;
  const auto blur = [&](const std::vector<float>& in, int step, int length, int lines, int lineStep) {
    std::vector<float> out(in.size());
    for (int line = 0; line < lines; ++line) {
      const float* from = &in[static_cast<std::size_t>(line) * lineStep];
      float* to = &out[static_cast<std::size_t>(line) * lineStep];
      for (int i = 0; i < length; ++i) {
        float acc = 0;
        for (int d = -reach; d <= reach; ++d)
          acc += taps[static_cast<std::size_t>(d + reach)] *
                 from[static_cast<std::ptrdiff_t>(std::clamp(i + d, 0, length - 1)) * step];
        to[static_cast<std::ptrdiff_t>(i) * step] = acc;
      }
    }
    return out;
  };
  return blur(blur(values, 1, width, height, width), width, height, width, 1);
}

}  // namespace

std::vector<float> withLocalContrastRaised(const std::vector<float>& light, int width, int height) {
  std::vector<float> lightness(light.size());
  std::transform(light.begin(), light.end(), lightness.begin(),
                 [](float y) { return static_cast<float>(cielabLightness(y)); });
  const std::vector<float> around = surroundings(lightness, width, height);
  std::vector<float> out(light.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double raised = lightness[i] + ContrastGain * (lightness[i] - around[i]);
    out[i] = static_cast<float>(std::clamp(lightOfCielabLightness(raised), 0.0, 1.0));
  }
  return out;
}

}  // namespace showpic::make
