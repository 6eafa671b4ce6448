// What the quality benchmark measures: how close a picture, as the display
// shows it, is to its source, as a person sees it; how long a command takes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "display/screen.h"
#include "format/picture.h"
#include "make/image.h"

namespace showpic::bench {

// Peak signal-to-noise ratio in dB over the red, green and blue of every
// pixel (the images have the same size); infinity for identical images.
double psnr(const format::RgbImage& source, const format::RgbImage& shown);
double psnr(const make::RgbaImage& source, const format::RgbImage& shown);

// The red, green and blue of an image, without its alpha.
format::RgbImage rgbOf(const make::RgbaImage& image);

// A picture of palette indices as a 6-bit DAC shows it.
format::RgbImage shownThroughDac(const format::IndexedImage& image, const format::Palette& palette);
// A true-colour picture (another tool's, loaded to palette colours) as the
// DAC shows its colours.
format::RgbImage shownThroughDac(const make::RgbaImage& image);
// Another tool's picture as `mode` shows it: through the DAC, as the EGA
// colour each colour sets, or (two colours) white where it is light.
format::RgbImage shownIn(display::ScreenMode mode, const format::RgbImage& picture);

// How a person looks at a screen of `width` x `height` pixels that fills a
// 4:3 monitor: the blur of the eye at that distance, in pixels across and
// in rows down (the two differ where the pixels are not square).
struct Viewing {
  double sigmaX = 0, sigmaY = 0;
};
Viewing viewingOf(int width, int height);

// The measures of one picture as shown against its source. Lower is
// better for butteraugli and CIEDE2000, higher for SSIM and PSNR.
struct Scores {
  double butteraugli = 0;  // Debian's butteraugli: the largest visible difference
  double ciede2000 = 0;    // mean CIEDE2000 of the two as the eye model sees them
  double ssim = 0;         // SSIM of their lightness as the eye model sees them
  double psnr = 0;         // of the pixels themselves, in dB
};

// The eye model: both images blurred in linear light by `viewing` (the
// eye's optics and the pooling of its receptors at that distance, as the
// luminance filter of S-CIELAB), then compared in CIELAB, pixel by pixel
// with CIEDE2000 and over 11x11 windows with SSIM of their lightness.
double blurredCiede2000(const format::RgbImage& source, const format::RgbImage& shown, Viewing viewing);
double eyeSsim(const format::RgbImage& source, const format::RgbImage& shown, Viewing viewing);

// Runs Debian's butteraugli on the two images (written as PNG files into
// `scratch`, a directory of the caller's that no other thread writes to at
// the same time). It is calibrated for small differences in continuous
// tone, not for two-colour halftones.
double butteraugli(const format::RgbImage& source, const format::RgbImage& shown, const std::filesystem::path& scratch);

// All four at once (the eye model computed once); butteraugli only when
// asked, else 0.
Scores measure(const format::RgbImage& source, const format::RgbImage& shown, Viewing viewing,
               const std::filesystem::path& scratch, bool withButteraugli = true);

struct Run {
  double seconds = 0;
  long peakKilobytes = 0;  // the most memory the command (or a child of it) held
};
// A path quoted for the shell.
std::string quoted(const std::filesystem::path& path);

// Runs the command through the shell once; throws if it fails.
Run runMeasured(const std::string& command);

// Runs the command through the shell; the best wall time of `runs` runs in
// seconds. Throws if it fails.
double bestTime(const std::string& command, int runs);

// Runs the command through the shell and returns what it printed; throws
// if it fails.
std::string output(const std::string& command);

std::vector<unsigned char> readBytes(const std::string& path);

}  // namespace showpic::bench
