// The pictures the perceptual comparison is made on: photos of different
// kinds from Debian packages (scripts/install-deps installs them), and a
// few drawings, which are reported apart.
#include <cmath>
#include <system_error>

#include "bench/quality/sections.h"
#include "files/output_file.h"
#include "format/png.h"

namespace showpic::bench {
namespace {

namespace fs = std::filesystem;

// One catalogue entry. `path` is in the form that located() resolves, not a path to open directly,
// and `kind` is copied into BenchImage::kind as it stands.
struct Listed {
  const char* path;
  const char* kind;
};

// lomiri-wallpapers-16.04 and -20.04; mate-backgrounds in mate/.
const fs::path Backgrounds = "/usr/share/backgrounds";
const fs::path Scikit = "/usr/lib/python3/dist-packages/skimage/data";  // python3-skimage

// An entry is a path below Backgrounds, or a file name after "skimage:" for one below Scikit. The
// order here is the order of the results, and an entry that is not installed is reported rather
// than fatal.
const Listed Photos[] = {
    {"Bridge_by_Sander_Klootwijk.jpg", "sky"},
    {"sunset_by_Aitzol_Berasategi.jpg", "sky"},
    {"aitzgorri_by_Aitzol_Berasategi.jpg", "landscape"},
    {"picosdeeuropa_by_Aitzol_Berasategi.jpg", "landscape"},
    {"Dragonfly_by_Bolly.jpg", "foliage"},
    {"life_by_Aitzol_Berasategi.jpg", "foliage"},
    {"seeding_by_Clements_Engelhardt.jpg", "foliage"},
    {"Kleiber_by_Lukas_Baubkus.jpg", "animal"},
    {"friends_by_Aitzol_Berasategi.jpg", "animal"},
    {"Infinite-Sea_by_Aury88.jpg", "night"},
    {"Picture_0B_by_freespace.jpg", "still life"},
    {"Picture_1A_by_freespace.jpg", "still life"},
    {"Wine_by_Jakkub_Mede.jpg", "interior"},
    {"free_by_Peter_Nerlich.jpg", "interior"},
    {"greentock_by_Peter_Nerlich.jpg", "object"},
    {"analogpattern_by_Peter_Nerlich.jpg", "texture"},
    {"umang_by_Abhishek_Mudgal.jpg", "portrait"},
    {"mate/nature/Storm.jpg", "sky"},
    {"mate/nature/Dune.jpg", "landscape"},
    {"mate/nature/GreenMeadow.jpg", "foliage"},
    {"mate/nature/LadyBird.jpg", "foliage"},
    {"mate/nature/TwoWings.jpg", "foliage"},
    {"mate/nature/FreshFlower.jpg", "flower"},
    {"mate/nature/YellowFlower.jpg", "flower"},
    {"mate/nature/Aqua.jpg", "water"},
    {"skimage:astronaut.png", "face"},
    {"skimage:chelsea.png", "face"},
    {"skimage:coffee.png", "still life"},
    {"skimage:motorcycle_left.png", "object"},
    {"skimage:rocket.jpg", "night"},
    {"skimage:text.png", "text"},
};

const Listed Drawings[] = {
    {"Fossa_by_Jasper_Roks.jpg", "drawing"},
    {"Painting-Colors_by__herobrine7gamer.jpg", "drawing"},
};

// rfind with position 0 can match only at the start, so it is a prefix test. "skimage:coffee.png"
// loses its first eight characters and lands in Scikit, while "mate/nature/Dune.jpg" goes below
// Backgrounds unchanged.
fs::path located(const std::string& name) {
  const std::string scikit = "skimage:";
  if (name.rfind(scikit, 0) == 0) return Scikit / name.substr(scikit.size());
  return Backgrounds / name;
}

// A sky-like ramp from deep blue to a warm horizon, smooth in every
// direction: at 16 colours every band and every dither pattern shows.
fs::path smoothGradient(const fs::path& dir) {
  constexpr int Width = 1280, Height = 960;
  format::RgbImage image(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // Dividing by the size less one makes t and s reach exactly 1 at the last row and column.
      const double t = static_cast<double>(y) / (Height - 1), s = static_cast<double>(x) / (Width - 1);
      const auto mix = [&](double top, double bottom) {
        // The weight of t runs from 0.85 at the left edge to 1 at the right, so the top row is one
        // flat colour and the slope grows to the right. Halfway along the bottom row red is 20 +
        // 230 * 0.925, about 233. The weight stays within 0 and 1, so the result lies between the
        // two ends and fits a byte.
        return static_cast<std::uint8_t>(std::lround(top + (bottom - top) * t * (0.85 + 0.15 * s)));
      };
      image.at(x, y) = {mix(20, 250), mix(40, 170), mix(120, 90)};
    }
  const fs::path path = dir / "gradient.png";
  files::writeFileAtomically(path, format::encodeRgbPng(image), true);
  return path;
}

}  // namespace

// Appends to `missing` without clearing it. The gradient is drawn rather than looked up, so the
// result has at least that one picture even when no package is installed.
std::vector<BenchImage> benchmarkImages(const fs::path& dir, std::vector<std::string>& missing) {
  std::vector<BenchImage> images;
  const auto add = [&](const Listed& listed, bool drawing) {
    const fs::path path = located(listed.path);
    std::error_code ec;
    // With the error code, exists() returns false instead of throwing, so a path that cannot be
    // examined counts as missing too.
    if (!fs::exists(path, ec)) return missing.push_back(path.string());
    // The stem drops directory and extension: "mate/nature/Storm.jpg" is named "Storm". Two
    // entries with the same stem would therefore share a name.
    images.push_back({path, path.stem().string(), listed.kind, drawing});
  };
  for (const Listed& p : Photos) add(p, false);
  for (const Listed& d : Drawings) add(d, true);
  images.push_back({smoothGradient(dir), "gradient", "drawing", true});
  return images;
}

}  // namespace showpic::bench
