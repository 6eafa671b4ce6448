// The perceptual comparison. For each target, each benchmark image is
// fitted once to the target's exact size (covering the screen, in sRGB, no
// colour profile) and written as a PNG; showpic, pngquant and ImageMagick
// are all given that file. What each made is measured as the target's
// screen shows it (a 6-bit DAC, the EGA's colours, white and black)
// against that PNG, with the measures of measure.h.
//
// The rivals, as a user would run them:
// - 256 and 16 DAC colours: `pngquant --posterize 2 N` (the DAC's 6 bits)
//   and `convert -dither FloydSteinberg -colors N`.
// - EGA: each tool's 16 colours snapped to the nearest of the EGA's 64,
//   then ImageMagick's Floyd-Steinberg remap to them.
// - Two colours: ImageMagick's Floyd-Steinberg remap to black and white,
//   and its 8x8 ordered dither of the grey image.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "bench/quality/measure.h"
#include "bench/quality/sections.h"
#include "files/output_file.h"
#include "format/parse.h"
#include "format/png.h"
#include "make/fit.h"
#include "make/load.h"

namespace showpic::bench {
namespace {

namespace fs = std::filesystem;

// Several pictures at once, each a few single-threaded commands; pngquant
// and showpic use two threads of their own at most here.
constexpr unsigned MaxJobs = 6;

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

format::RgbImage loadPng(const fs::path& path) {
  return rgbOf(make::decodeImage(readBytes(path.string()), path.string()));
}

// The colours of an image, each once, in a 1-pixel-high PNG for -remap.
fs::path paletteFile(const std::vector<format::Rgb>& colours, const fs::path& path) {
  format::RgbImage strip(static_cast<int>(colours.size()), 1);
  std::copy(colours.begin(), colours.end(), strip.pixels.begin());
  files::writeFileAtomically(path, format::encodeRgbPng(strip), true);
  return path;
}

std::vector<format::Rgb> distinctColours(const format::RgbImage& image) {
  std::set<std::uint32_t> seen;
  std::vector<format::Rgb> colours;
  for (const format::Rgb& c : image.pixels)
    if (seen.insert(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b).second) colours.push_back(c);
  return colours;
}

int squaredDistance(format::Rgb a, format::Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Each colour moved to the nearest of the EGA's 64 (two may become one).
std::vector<format::Rgb> snappedToEga(const std::vector<format::Rgb>& colours) {
  std::vector<format::Rgb> snapped;
  for (const format::Rgb& c : colours) {
    format::Rgb best = display::rgbFromEgaColour(0);
    for (int n = 1; n < 64; ++n) {
      const format::Rgb e = display::rgbFromEgaColour(static_cast<std::uint8_t>(n));
      if (squaredDistance(c, e) < squaredDistance(c, best)) best = e;
    }
    if (std::find(snapped.begin(), snapped.end(), best) == snapped.end()) snapped.push_back(best);
  }
  return snapped;
}

struct Work {
  fs::path source;   // the fitted PNG every tool reads
  fs::path scratch;  // this picture's own directory
  int colours = 0;
};

// A tool: makes its picture of the work's source and returns its colours.
using Maker = std::function<format::RgbImage(const Work&)>;

format::RgbImage withPngquant(const Work& w) {
  const fs::path out = w.scratch / "pngquant.png";
  run("pngquant --posterize 2 --force --output " + quoted(out) + " " + std::to_string(w.colours) + " " +
      quoted(w.source));
  return loadPng(out);
}

format::RgbImage withImageMagick(const Work& w) {
  const fs::path out = w.scratch / "magick.png";
  run("convert " + quoted(w.source) + " -dither FloydSteinberg -colors " + std::to_string(w.colours) + " " +
      quoted(out));
  return loadPng(out);
}

// A tool's colours snapped to the EGA's, and the source remapped to them.
Maker onEga(const Maker& tool, const char* name) {
  return [tool, name](const Work& w) {
    const fs::path palette = paletteFile(snappedToEga(distinctColours(tool(w))), w.scratch / "ega-palette.png");
    const fs::path out = w.scratch / (std::string(name) + "-ega.png");
    run("convert " + quoted(w.source) + " -dither FloydSteinberg -remap " + quoted(palette) + " " + quoted(out));
    return loadPng(out);
  };
}

format::RgbImage withImageMagickTwoColours(const Work& w) {
  const fs::path palette = paletteFile({{0, 0, 0}, {255, 255, 255}}, w.scratch / "black-white.png");
  const fs::path out = w.scratch / "magick-fs.png";
  run("convert " + quoted(w.source) + " -dither FloydSteinberg -remap " + quoted(palette) + " " + quoted(out));
  return loadPng(out);
}

format::RgbImage withImageMagickOrdered(const Work& w) {
  const fs::path out = w.scratch / "magick-ordered.png";
  run("convert " + quoted(w.source) + " -colorspace Gray -ordered-dither o8x8 " + quoted(out));
  return loadPng(out);
}

struct Rival {
  const char* name;
  Maker make;
};

struct TargetRun {
  const char* target;
  const char* adapter;       // the adapter whose screen is measured
  display::ScreenMode mode;  // the mode it shows the target's pictures in
  std::vector<Rival> rivals;
};

std::vector<TargetRun> targetRuns() {
  const std::vector<Rival> dac = {{"pngquant", withPngquant}, {"ImageMagick", withImageMagick}};
  const std::vector<Rival> ega = {{"pngquant", onEga(withPngquant, "pngquant")},
                                  {"ImageMagick", onEga(withImageMagick, "magick")}};
  const std::vector<Rival> two = {{"IM Floyd-St", withImageMagickTwoColours}, {"IM ordered", withImageMagickOrdered}};
  using display::ScreenMode;
  return {{"vga256", "vga", ScreenMode::Vga320x200x256, dac},
          {"svga256", "vesa", ScreenMode::Svga640x480x256, dac},
          {"vga16", "vga", ScreenMode::Vga640x480x16, dac},
          {"ega16", "ega", ScreenMode::Ega640x350x16, ega},
          {"cga", "cga", ScreenMode::Cga640x200x2, two},
          {"hercules", "hercules", ScreenMode::Hercules720x348x2, two}};
}

// showpic's picture of the source as the adapter shows it.
format::RgbImage withShowpic(const Work& w, const TargetRun& t) {
  const fs::path out = w.scratch / "SHOWPIC.EXE";
  run(std::string(SHOWPIC_BINARY) + " make -q --force " + quoted(w.source) + " -o " + quoted(out) + " --target " +
      t.target);
  const format::ParsedPicture p = format::parse(readBytes(out.string()));
  if (display::screenModeFor(t.adapter, p.header) != t.mode)
    throw std::runtime_error(std::string(t.adapter) + " does not show the " + t.target + " picture as expected");
  return display::asShown(p.header, p.palette, p.data, t.mode);
}

struct Measured {
  std::vector<Scores> tools;  // showpic first, then the rivals
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The measures in the order printed, with which way is better.
struct Measure {
  const char* name;
  double Scores::*field;
  bool lowerIsBetter;
};
constexpr Measure Measures[] = {{"butteraugli", &Scores::butteraugli, true},
                                {"CIEDE2000", &Scores::ciede2000, true},
                                {"eye SSIM", &Scores::ssim, false},
                                {"PSNR", &Scores::psnr, false}};

bool better(const Measure& m, const Scores& a, const Scores& b) {
  return m.lowerIsBetter ? a.*m.field < b.*m.field : a.*m.field > b.*m.field;
}

void printTarget(const TargetRun& t, const make::Target& target, const std::vector<BenchImage>& images,
                 const std::vector<Measured>& results, bool detail) {
  const Viewing viewing = viewingOf(target.width, target.height);
  std::vector<std::string> names = {"showpic"};
  for (const Rival& r : t.rivals) names.push_back(r.name);
  std::vector<std::size_t> photos;
  for (std::size_t i = 0; i < images.size(); ++i)
    if (!images[i].drawing) photos.push_back(i);
  const bool twoColours = target.maxColours() == 2;

  std::printf("\n%s: %dx%d, %d colours, %zu photos; eye blur %.2f px across, %.2f rows down%s\n", t.target,
              target.width, target.height, target.maxColours(), photos.size(), viewing.sigmaX, viewing.sigmaY,
              twoColours ? " (butteraugli is not made for halftones)" : "");
  std::printf("  %-24s", "median of photos");
  for (const Measure& m : Measures) std::printf(" %11s", m.name);
  std::printf("\n");
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::printf("  %-24s", names[k].c_str());
    for (const Measure& m : Measures) {
      std::vector<double> values;
      for (std::size_t i : photos) values.push_back(results[i].tools[k].*m.field);
      std::printf(m.field == &Scores::ssim ? " %11.4f" : " %11.3f", median(values));
    }
    std::printf("\n");
  }
  for (std::size_t k = 1; k < names.size(); ++k) {
    std::printf("  better than %-12s", names[k].c_str());
    for (const Measure& m : Measures) {
      int wins = 0;
      for (std::size_t i : photos) wins += better(m, results[i].tools[0], results[i].tools[k]);
      std::printf("  %6d/%-3zu", wins, photos.size());
    }
    std::printf("\n");
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (!detail && !images[i].drawing) continue;
    std::printf("  %-14.14s %-10.10s", images[i].name.c_str(), images[i].kind.c_str());
    for (std::size_t k = 0; k < names.size(); ++k) {
      const Scores& s = results[i].tools[k];
      std::printf(" | %5.2f %5.2f %.3f %5.2f", s.butteraugli, s.ciede2000, s.ssim, s.psnr);
    }
    std::printf("\n");
  }
}

}  // namespace

void perceptualSection(const fs::path& dir, const PerceptualOptions& options) {
  std::vector<std::string> missing;
  const std::vector<BenchImage> images = benchmarkImages(dir, missing);
  std::printf("\nperceptual comparison: %zu pictures at each target's size, as its screen shows them\n", images.size());
  for (const std::string& m : missing) std::printf("  not installed, left out: %s\n", m.c_str());
  std::printf("  per picture (detail and drawings): butteraugli, CIEDE2000, eye SSIM, PSNR of each tool in turn\n");

  std::vector<TargetRun> runs;
  for (TargetRun& t : targetRuns())
    if (options.targets.empty() ||
        std::find(options.targets.begin(), options.targets.end(), t.target) != options.targets.end())
      runs.push_back(std::move(t));

  struct Job {
    std::size_t run, image;
  };
  std::vector<Job> jobs;
  for (std::size_t r = 0; r < runs.size(); ++r)
    for (std::size_t i = 0; i < images.size(); ++i) jobs.push_back({r, i});
  std::vector<std::vector<Measured>> results(runs.size(), std::vector<Measured>(images.size()));
  std::atomic<std::size_t> next{0};
  std::mutex failure;
  std::string firstError;
  const auto worker = [&] {
    for (std::size_t j; (j = next++) < jobs.size();) {
      const TargetRun& t = runs[jobs[j].run];
      const BenchImage& image = images[jobs[j].image];
      try {
        const make::Target target = *make::findTarget(t.target);
        Work w{{}, dir / t.target / std::to_string(jobs[j].image), target.maxColours()};
        fs::create_directories(w.scratch);
        const make::ImageSource source = make::ImageSource::open(readBytes(image.path.string()), image.name);
        const format::RgbImage fitted = rgbOf(make::fitImage(source, target, make::Fit::Cover, {}));
        w.source = w.scratch / "source.png";
        files::writeFileAtomically(w.source, format::encodeRgbPng(fitted), true);
        const Viewing viewing = viewingOf(target.width, target.height);
        Measured& m = results[jobs[j].run][jobs[j].image];
        m.tools.push_back(measure(fitted, withShowpic(w, t), viewing, w.scratch));
        for (const Rival& r : t.rivals) {
          m.tools.push_back(measure(fitted, shownIn(t.mode, r.make(w)), viewing, w.scratch));
        }
      } catch (const std::exception& e) {
        std::lock_guard lock(failure);
        if (firstError.empty()) firstError = image.name + " for " + t.target + ": " + e.what();
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned k = 0; k < std::min(MaxJobs, std::max(1u, std::thread::hardware_concurrency())); ++k)
    threads.emplace_back(worker);
  for (std::thread& th : threads) th.join();
  if (!firstError.empty()) throw std::runtime_error(firstError);

  for (std::size_t r = 0; r < runs.size(); ++r)
    printTarget(runs[r], *make::findTarget(runs[r].target), images, results[r], options.detail);
}

}  // namespace showpic::bench
