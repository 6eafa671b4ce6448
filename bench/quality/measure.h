// What the quality benchmark measures: how close a picture, as the display
// shows it, is to its source; how long a command takes.
#pragma once

#include <string>
#include <vector>

#include "format/picture.h"
#include "make/image.h"

namespace showpic::bench {

// Peak signal-to-noise ratio in dB over the red, green and blue of every
// pixel (the images have the same size); infinity for identical images.
double psnr(const make::RgbaImage& source, const format::RgbImage& shown);

// A picture of palette indices as a 6-bit DAC shows it.
format::RgbImage shownThroughDac(const format::IndexedImage& image, const format::Palette& palette);
// A true-colour picture (another tool's, loaded to palette colours) as the
// DAC shows its colours.
format::RgbImage shownThroughDac(const make::RgbaImage& image);

struct Run {
  double seconds = 0;
  long peakKilobytes = 0;  // the most memory the command (or a child of it) held
};
// Runs the command through the shell once; throws if it fails.
Run runMeasured(const std::string& command);

// Runs the command through the shell; the best wall time of `runs` runs in
// seconds. Throws if it fails.
double bestTime(const std::string& command, int runs);

std::vector<unsigned char> readBytes(const std::string& path);

}  // namespace showpic::bench
