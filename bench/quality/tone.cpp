// The tone of two-colour pictures, measured. Each photo is made into a CGA
// picture at a range of gammas; the picture and the photo are both seen
// through a model of the eye looking at the screen, and compared.
//
// The model: the eye's optics blur the light a little (a Gaussian of half
// a pixel's width); its response to that light is compressive (CIE
// lightness L*), and lightness, not light, is what it pools over a larger
// area (a Gaussian of two pixel widths). Dots of white on black are thus
// partly resolved: a sparse pattern that sends a dark grey's light looks
// darker than that grey, as people see on these screens. The photo is seen
// through the same model as continuous tone. The score is the PSNR of the
// two views in L* (peak 100) and the difference of their mean lightness.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/quality/measure.h"
#include "bench/quality/sections.h"
#include "dos/tools/viewer_image.h"
#include "format/parse.h"
#include "make/make_picture.h"

namespace showpic::bench {
namespace {

namespace fs = std::filesystem;

constexpr double OpticsSigma = 0.5, PoolingSigma = 2.0;  // in pixel widths
constexpr int TonePhotos = 8;
constexpr double Gammas[] = {1.0, 1.05, 1.1, 1.15, 1.2, 1.25, 1.3, 1.4, 1.6, 2.0, 2.5};

struct Plane {
  int width = 0, height = 0;
  std::vector<double> v;
  double& at(int x, int y) { return v[static_cast<std::size_t>(y) * width + x]; }
};

double linear(std::uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double lightness(double y) { return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27; }

// Separable Gaussian; sigmaY in rows, for pixels that are not square.
Plane blurred(const Plane& in, double sigmaX, double sigmaY) {
  const auto pass = [](const Plane& src, double sigma, bool horizontal) {
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel;
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += kernel.emplace_back(std::exp(-k * k / (2 * sigma * sigma)));
    Plane out = src;
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x) {
        double acc = 0;
        for (int k = -radius; k <= radius; ++k) {
          const int sx = horizontal ? std::clamp(x + k, 0, src.width - 1) : x;
          const int sy = horizontal ? y : std::clamp(y + k, 0, src.height - 1);
          acc += kernel[static_cast<std::size_t>(k + radius)] * src.v[static_cast<std::size_t>(sy) * src.width + sx];
        }
        out.at(x, y) = acc / sum;
      }
    return out;
  };
  return pass(pass(in, sigmaX, true), sigmaY, false);
}

// Light of each pixel (0..1) as the eye sees it: optics, lightness, pooling.
Plane seen(Plane light, double pixelAspect) {
  Plane optics = blurred(light, OpticsSigma, OpticsSigma * pixelAspect);
  for (double& v : optics.v) v = lightness(v);
  return blurred(optics, PoolingSigma, PoolingSigma * pixelAspect);
}

Plane photoLight(const make::RgbaImage& image) {
  Plane p{image.width, image.height, std::vector<double>(static_cast<std::size_t>(image.width) * image.height)};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto c = image.at(x, y);
      p.at(x, y) = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    }
  return p;
}

struct Score {
  double psnr = 0, meanDifference = 0;
};

Score compare(const Plane& picture, const Plane& photo) {
  double squared = 0, difference = 0;
  for (std::size_t i = 0; i < photo.v.size(); ++i) {
    const double d = picture.v[i] - photo.v[i];
    squared += d * d;
    difference += d;
  }
  const double n = static_cast<double>(photo.v.size());
  return {10 * std::log10(100.0 * 100.0 / (squared / n)), difference / n};
}

}  // namespace

void toneSection() {
  std::vector<fs::path> photos = wallpaperPhotos();
  if (photos.empty()) {
    std::printf("\ntone: no photos installed, skipped\n");
    return;
  }
  if (photos.size() > TonePhotos) photos.resize(TonePhotos);
  make::MakeOptions options;
  options.target = *make::findTarget("cga");
  options.viewer = viewerImage();
  // Cover: the whole screen is photo, no bars to flatter any gamma.
  options.fit = make::Fit::Cover;
  const double aspect = 1 / options.target.pixelAspect;

  std::printf(
      "\ntone of two-colour pictures (cga, Floyd-Steinberg) over %zu photos: eye model (optics %.1f px, "
      "lightness pooled over %.1f px)\n",
      photos.size(), OpticsSigma, PoolingSigma);
  std::printf("  gamma   PSNR L* (dB)   mean L* difference\n");
  std::vector<Score> totals(std::size(Gammas));
  for (const fs::path& photo : photos) {
    const make::ImageSource source = make::ImageSource::open(readBytes(photo.string()), photo.string());
    const Plane photoView = seen(photoLight(make::fitImage(source, options.target, options.fit, {})), aspect);
    for (std::size_t g = 0; g < std::size(Gammas); ++g) {
      options.gamma = Gammas[g];
      const make::MadePicture made = make::makePicture(source, options);
      const format::IndexedImage shown = format::decodePicture(format::parse(made.file.bytes));
      Plane light{shown.width, shown.height, {}};
      for (std::uint8_t v : shown.pixels) light.v.push_back(v);
      const Score s = compare(seen(light, aspect), photoView);
      totals[g].psnr += s.psnr / static_cast<double>(photos.size());
      totals[g].meanDifference += s.meanDifference / static_cast<double>(photos.size());
    }
  }
  for (std::size_t g = 0; g < std::size(Gammas); ++g)
    std::printf("  %5.2f   %12.2f   %+18.2f%s\n", Gammas[g], totals[g].psnr, totals[g].meanDifference,
                Gammas[g] == make::DefaultMonochromeGamma ? "   (the default)" : "");
}

}  // namespace showpic::bench
