#include "bench/quality/measure.h"

#include <vips/vips8>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>

#include "files/output_file.h"
#include "format/png.h"
#include "make/eye_model.h"
#include "make/load.h"
#include "tests/make/shell_run.h"

namespace showpic::bench {
namespace {

using vips::VImage;

// A Gaussian's taps are kept down to this fraction of its peak.
constexpr double GaussianTail = 0.004;
// SSIM as its authors define it: Gaussian windows of sigma 1.5 pixels
// (11x11), and constants (0.01 L)^2 and (0.03 L)^2 for lightness of range
// L = 100.
constexpr double SsimWindowSigma = 1.5;
constexpr double SsimC1 = 1.0, SsimC2 = 9.0;

VImage gaussian(double sigma) {
  return VImage::gaussmat(sigma, GaussianTail,
                          VImage::option()->set("separable", true)->set("precision", VIPS_PRECISION_FLOAT));
}

VImage toVips(const format::RgbImage& image) {
  make::startImageLibrary();
  static_assert(sizeof(format::Rgb) == 3);
  const std::size_t bytes = image.pixels.size() * sizeof(format::Rgb);
  VImage v = VImage::new_from_memory(const_cast<format::Rgb*>(image.pixels.data()), bytes, image.width, image.height, 3,
                                     VIPS_FORMAT_UCHAR)
                 .copy_memory();
  return v.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// An image as the eye model sees it, in CIELAB.
VImage seen(const format::RgbImage& image, Viewing viewing) {
  const auto inFloat = [] { return VImage::option()->set("precision", VIPS_PRECISION_FLOAT); };
  VImage light = toVips(image).colourspace(VIPS_INTERPRETATION_scRGB);
  VImage across = light.conv(gaussian(viewing.sigmaX), inFloat());
  VImage blurred = across.conv(gaussian(viewing.sigmaY).rot(VIPS_ANGLE_D90), inFloat());
  return blurred.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB))
      .colourspace(VIPS_INTERPRETATION_LAB);
}

VImage window(const VImage& image) {
  return image.convsep(gaussian(SsimWindowSigma), VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
}

double ssimOfLightness(const VImage& a, const VImage& b) {
  const VImage x = a.extract_band(0), y = b.extract_band(0);
  const VImage mx = window(x), my = window(y);
  const VImage vx = window(x * x) - mx * mx, vy = window(y * y) - my * my, cxy = window(x * y) - mx * my;
  const VImage map =
      ((2 * mx * my + SsimC1) * (2 * cxy + SsimC2)) / ((mx * mx + my * my + SsimC1) * (vx + vy + SsimC2));
  return map.avg();
}

void checkSizes(const format::RgbImage& a, const format::RgbImage& b) {
  if (a.width != b.width || a.height != b.height) throw std::runtime_error("sizes differ");
}

}  // namespace

double psnr(const format::RgbImage& source, const format::RgbImage& shown) {
  checkSizes(source, shown);
  double sum = 0;
  for (std::size_t i = 0; i < source.pixels.size(); ++i) {
    const auto a = source.pixels[i];
    const auto b = shown.pixels[i];
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    sum += dr * dr + dg * dg + db * db;
  }
  const double mse = sum / (3.0 * static_cast<double>(source.pixels.size()));
  if (mse == 0) return std::numeric_limits<double>::infinity();
  return 10 * std::log10(255.0 * 255.0 / mse);
}

double psnr(const make::RgbaImage& source, const format::RgbImage& shown) { return psnr(rgbOf(source), shown); }

format::RgbImage rgbOf(const make::RgbaImage& image) {
  format::RgbImage out(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.at(x, y) = image.at(x, y);
  return out;
}

format::RgbImage shownThroughDac(const format::IndexedImage& image, const format::Palette& palette) {
  format::RgbImage out(image.width, image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    out.pixels[i] = display::shownThroughDac(palette[image.pixels[i]]);
  return out;
}

format::RgbImage shownThroughDac(const make::RgbaImage& image) {
  format::RgbImage out = rgbOf(image);
  for (format::Rgb& c : out.pixels) c = display::shownThroughDac(c);
  return out;
}

format::RgbImage shownIn(display::ScreenMode mode, const format::RgbImage& picture) {
  format::RgbImage out = picture;
  for (format::Rgb& c : out.pixels) switch (mode) {
      case display::ScreenMode::Cga640x200x2:
      case display::ScreenMode::Hercules720x348x2: {
        const std::uint8_t v = c.r + c.g + c.b >= 3 * 128 ? 0xFF : 0;
        c = {v, v, v};
        break;
      }
      case display::ScreenMode::Ega640x350x16: c = display::rgbFromEgaColour(display::egaColourFromRgb(c)); break;
      default: c = display::shownThroughDac(c);
    }
  return out;
}

Viewing viewingOf(int width, int height) {
  const make::EyeBlur blur = make::eyeBlurOfScreen(width, height);
  return {blur.across, blur.down};
}

double blurredCiede2000(const format::RgbImage& source, const format::RgbImage& shown, Viewing viewing) {
  checkSizes(source, shown);
  return seen(source, viewing).dE00(seen(shown, viewing)).avg();
}

double eyeSsim(const format::RgbImage& source, const format::RgbImage& shown, Viewing viewing) {
  checkSizes(source, shown);
  return ssimOfLightness(seen(source, viewing), seen(shown, viewing));
}

double butteraugli(const format::RgbImage& source, const format::RgbImage& shown,
                   const std::filesystem::path& scratch) {
  checkSizes(source, shown);
  const std::filesystem::path a = scratch / "butteraugli-source.png", b = scratch / "butteraugli-shown.png";
  files::writeFileAtomically(a, format::encodeRgbPng(source), true);
  files::writeFileAtomically(b, format::encodeRgbPng(shown), true);
  const std::string printed = output("butteraugli " + quoted(a) + " " + quoted(b));
  return std::stod(printed);
}

Scores measure(const format::RgbImage& source, const format::RgbImage& shown, Viewing viewing,
               const std::filesystem::path& scratch, bool withButteraugli) {
  checkSizes(source, shown);
  const VImage a = seen(source, viewing), b = seen(shown, viewing);
  Scores s;
  s.ciede2000 = a.dE00(b).avg();
  s.ssim = ssimOfLightness(a, b);
  s.psnr = psnr(source, shown);
  if (withButteraugli) s.butteraugli = butteraugli(source, shown, scratch);
  return s;
}

std::string quoted(const std::filesystem::path& path) { return std::string("'").append(path.string()).append("'"); }

Run runMeasured(const std::string& command) {
  const make::testing::ShellRun run = make::testing::runShell(command);
  if (run.exitCode != 0) throw std::runtime_error("failed: " + command);
  return {run.seconds, run.peakKilobytes};
}

double bestTime(const std::string& command, int runs) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

std::string output(const std::string& command) {
  struct Closer {
    void operator()(FILE* f) const { pclose(f); }
  };
  std::unique_ptr<FILE, Closer> pipe(popen(command.c_str(), "r"));
  if (!pipe) throw std::runtime_error("cannot run: " + command);
  std::string text;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
  if (pclose(pipe.release()) != 0) throw std::runtime_error("failed: " + command);
  return text;
}

std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace showpic::bench
