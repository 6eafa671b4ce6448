// The tone of two-colour pictures, measured. Each photo is made into a cga
// and a hercules picture at a range of gammas, covering the screen, and
// the screen as the adapter shows it is compared with the photo fitted
// alike, through the benchmark's eye model (measure.h): the blurred
// CIEDE2000 and SSIM of lightness as the eye sees the two, medians over
// the photos. The two measures pull apart: SSIM, in windows a few dots
// wide, rises with every lightening that fills dark areas with dots, while
// CIEDE2000 weighs what the lightening does to the tone.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/quality/measure.h"
#include "bench/quality/sections.h"
#include "display/screen.h"
#include "dos/tools/viewer_image.h"
#include "format/parse.h"
#include "make/make_picture.h"

namespace showpic::bench {
namespace {

namespace fs = std::filesystem;

constexpr double Gammas[] = {1.0, 1.15, 1.5, 1.8, 2.0, 2.05, 2.2, 2.5};

struct ToneTarget {
  const char* target;
  display::ScreenMode mode;
};
constexpr ToneTarget Targets[] = {{"cga", display::ScreenMode::Cga640x200x2},
                                  {"hercules", display::ScreenMode::Hercules720x348x2}};

// The upper median: every figure of the table is one photo's.
double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

void toneSection() {
  const std::vector<fs::path> photos = wallpaperPhotos();
  if (photos.empty()) {
    std::printf("\ntone: no photos installed, skipped\n");
    return;
  }
  std::printf("\ntone of two-colour pictures over %zu photos: medians of the eye model's measures\n", photos.size());
  std::printf("  gamma  %-22s  %-22s\n", "cga CIEDE2000  SSIM", "hercules CIEDE2000  SSIM");
  // [target][gamma][photo]
  std::vector<std::vector<std::vector<double>>> ciede(std::size(Targets)), ssim(std::size(Targets));
  for (std::size_t t = 0; t < std::size(Targets); ++t) {
    make::MakeOptions options;
    options.target = *make::findTarget(Targets[t].target);
    options.viewer = viewerImage();
    // Cover: the whole screen is photo, no bars to flatter any gamma.
    options.fit = make::Fit::Cover;
    const Viewing viewing = viewingOf(options.target.width, options.target.height);
    ciede[t].resize(std::size(Gammas));
    ssim[t].resize(std::size(Gammas));
    for (const fs::path& photo : photos) {
      const make::ImageSource source = make::ImageSource::open(readBytes(photo.string()), photo.string());
      const format::RgbImage fitted = rgbOf(make::fitImage(source, options.target, options.fit, {}));
      for (std::size_t g = 0; g < std::size(Gammas); ++g) {
        options.gamma = Gammas[g];
        const format::ParsedPicture p = format::parse(make::makePicture(source, options).file.bytes);
        const format::RgbImage shown = display::asShown(p.header, p.palette, p.data, Targets[t].mode);
        ciede[t][g].push_back(blurredCiede2000(fitted, shown, viewing));
        ssim[t][g].push_back(eyeSsim(fitted, shown, viewing));
      }
    }
  }
  for (std::size_t g = 0; g < std::size(Gammas); ++g) {
    std::printf("  %5.2f", Gammas[g]);
    for (std::size_t t = 0; t < std::size(Targets); ++t)
      std::printf("  %14.3f %7.4f", median(ciede[t][g]), median(ssim[t][g]));
    std::printf("%s\n", Gammas[g] == make::DefaultMonochromeGamma ? "   (the default)" : "");
  }
}

}  // namespace showpic::bench
