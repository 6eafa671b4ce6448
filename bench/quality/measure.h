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

// Runs the command through the shell; the best wall time of `runs` runs in
// seconds. Throws if it fails.
double bestTime(const std::string& command, int runs);

std::vector<unsigned char> readBytes(const std::string& path);

}  // namespace showpic::bench
