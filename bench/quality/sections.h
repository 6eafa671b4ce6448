// The parts of the quality benchmark beyond the colour table of main.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace showpic::bench {

// One picture of the perceptual comparison.
struct BenchImage {
  std::filesystem::path path;
  std::string name;  // its file name's stem
  std::string kind;  // "sky", "face", "foliage", "night", "text", ..., or "drawing"
  bool drawing = false;
};
// The photos and drawings that are installed (a smooth gradient is drawn
// into `dir`); `missing` gets the paths of those that are not.
std::vector<BenchImage> benchmarkImages(const std::filesystem::path& dir, std::vector<std::string>& missing);

// Each named target's pictures of every benchmark image by showpic,
// pngquant and ImageMagick, as the screen shows them, measured as a person
// sees them: medians and how often showpic is better. `targets` chooses
// some (all when empty); `detail` prints every picture's figures too.
struct PerceptualOptions {
  std::vector<std::string> targets;
  bool detail = false;
};
void perceptualSection(const std::filesystem::path& dir, const PerceptualOptions& options);

// Photos from Debian's wallpaper packages (scripts/install-deps installs
// them); empty where they are not installed.
std::vector<std::filesystem::path> wallpaperPhotos();
// The 6028x3391 camera photo among them, or an empty path.
std::filesystem::path cameraPhoto();

// Whole-command time and peak memory of `make` from the camera photo,
// against ImageMagick's resize and reduction in the same run and, when
// SHOWPIC_REFERENCE names another showpic binary, against that one.
void cameraSection(const std::filesystem::path& dir);

// 50 photos made one at a time (--jobs 1) and on every core.
void batchSection(const std::filesystem::path& dir);

// One picture a target from a photo fitted to its size, and the camera
// photo, against pngquant and ImageMagick's PCX writer: wall times on one
// core and on all, as ratios.
void speedSection(const std::filesystem::path& dir);

// Two-colour pictures of the photos at each gamma (cga and hercules), seen
// through the eye model, against the photos: how its two measures move
// with the tone (DefaultMonochromeGamma was chosen by the perceptual
// comparison's wins over the rivals at each gamma).
void toneSection();

}  // namespace showpic::bench
