// Quality benchmark: `showpic make` against ImageMagick's
// `convert IN -colors N OUT.pcx` and `pngquant --posterize 2 N` on the same
// images, in one run; then the sections of sections.h (the perceptual
// comparison on photos for every target, camera photo, batch, speed of one
// picture against pngquant and ImageMagick, tone of two-colour pictures).
//
// For each image and for 256 and 16 colours it prints the wall time of
// both (best of three runs, each a whole command with its start-up), the
// size of the encoded picture data (ours: the data behind the viewer;
// ImageMagick's: the PCX data without header and palette) and the colour
// error of each picture as a 6-bit VGA DAC shows it, against the source,
// as PSNR. Our pictures are made at the source's own size and stretched
// to it (a small 256-colour picture would otherwise be reshaped for the
// 320x200 mode's pixels), so neither tool resamples. Ratios are ours over
// ImageMagick's; pngquant's PSNR is of its PNG's colours as the DAC shows
// them.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "bench/quality/measure.h"
#include "bench/quality/sections.h"
#include "files/output_file.h"
#include "format/parse.h"
#include "format/png.h"
#include "make/load.h"
#include "make/target.h"

namespace {

namespace fs = std::filesystem;
using namespace showpic;

constexpr int Runs = 3;
constexpr int Width = 640, Height = 480;
// PCX: a 128-byte header, and behind the data of a 256-colour picture a
// marker byte and its 768-byte palette.
constexpr std::size_t PcxHeaderBytes = 128, PcxTrailingPaletteBytes = 769;
constexpr std::size_t PcxBitsField = 3, PcxPlanesField = 65;

using Painter = std::function<void(int x, int y, unsigned char* rgb)>;

void writeGenerated(const fs::path& path, const Painter& paint) {
  format::RgbImage image(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      unsigned char rgb[3] = {};
      paint(x, y, rgb);
      image.at(x, y) = {rgb[0], rgb[1], rgb[2]};
    }
  files::writeFileAtomically(path, format::encodeRgbPng(image), true);
}

std::vector<fs::path> makeInputs(const fs::path& dir) {
  std::vector<fs::path> inputs;
  const auto add = [&](const std::string& name, const Painter& paint) {
    inputs.push_back(dir / (name + ".png"));
    writeGenerated(inputs.back(), paint);
  };
  // Smooth colour ramps: banding shows every missing level.
  add("gradient", [](int x, int y, unsigned char* p) {
    p[0] = static_cast<unsigned char>(x * 255 / (Width - 1));
    p[1] = static_cast<unsigned char>(y * 255 / (Height - 1));
    p[2] = static_cast<unsigned char>(255 - (x + y) * 255 / (Width + Height - 2));
  });
  // Every pixel random: no palette fits, no run repeats.
  std::mt19937 random(1);
  add("noise", [&](int, int, unsigned char* p) {
    for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(random() & 0xFF);
  });
  // Flat areas with sharp edges: rings, bars and a checkerboard.
  add("edges", [](int x, int y, unsigned char* p) {
    const int dx = x - Width / 2, dy = y - Height / 2;
    const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 24;
    const bool check = ((x / 8) + (y / 8)) % 2 == 0;
    p[0] = static_cast<unsigned char>(ring * 37 % 256);
    p[1] = static_cast<unsigned char>(y < Height / 3 ? (check ? 240 : 16) : ring * 91 % 256);
    p[2] = static_cast<unsigned char>(x < Width / 4 ? 200 : ring * 53 % 256);
  });
  // ImageMagick's built-in pictures: photos and drawings.
  for (const char* builtIn : {"rose", "logo", "wizard", "granite"}) {
    inputs.push_back(dir / (std::string(builtIn) + ".png"));
    const std::string command = std::string("convert ") + builtIn + ": " + inputs.back().string();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
  }
  return inputs;
}

std::size_t pcxDataBytes(const std::vector<unsigned char>& pcx) {
  const bool trailingPalette = pcx[PcxBitsField] == 8 && pcx[PcxPlanesField] == 1;
  return pcx.size() - PcxHeaderBytes - (trailingPalette ? PcxTrailingPaletteBytes : 0);
}

struct Totals {
  double logTime = 0, logSize = 0, psnrGain = 0;
  int rows = 0;
  double pngquantGain[2] = {};  // 16 colours, 256 colours
  int pngquantRows[2] = {};
};

void compare(const fs::path& input, int colours, const fs::path& dir, Totals& totals) {
  const make::RgbaImage source = make::decodeImage(bench::readBytes(input.string()), input.string());
  const fs::path ours = dir / "ours.exe", theirs = dir / "theirs.pcx";
  const int bits = colours == 256 ? 8 : 4;
  const std::string size = std::to_string(source.width) + "x" + std::to_string(source.height);
  const double ourTime =
      bench::bestTime(std::string(SHOWPIC_BINARY) + " make " + input.string() + " -o " + ours.string() + " --size " +
                          size + " --bits " + std::to_string(bits) + " --fit stretch --force --quiet",
                      Runs);
  const double theirTime =
      bench::bestTime("convert " + input.string() + " -colors " + std::to_string(colours) + " " + theirs.string(),
                      Runs);
  const fs::path pngquant = dir / "pngquant.png";
  bench::bestTime("pngquant --posterize 2 --force --output " + pngquant.string() + " " + std::to_string(colours) + " " +
                      input.string(),
                  1);
  const double pngquantPsnr =
      bench::psnr(source,
                  bench::shownThroughDac(make::decodeImage(bench::readBytes(pngquant.string()), pngquant.string())));

  const format::ParsedPicture made = format::parse(bench::readBytes(ours.string()));
  const double ourPsnr = bench::psnr(source, bench::shownThroughDac(format::decodePicture(made), made.palette));
  const std::vector<unsigned char> pcxBytes = bench::readBytes(theirs.string());
  const double theirPsnr = bench::psnr(source, bench::shownThroughDac(make::decodeImage(pcxBytes, theirs.string())));
  const std::size_t theirData = pcxDataBytes(pcxBytes);

  const double timeRatio = ourTime / theirTime;
  const double sizeRatio = static_cast<double>(made.data.size()) / static_cast<double>(theirData);
  std::printf("%-9s %8s %4d | %6.3f %6.3f %5.2f | %8zu %8zu %5.2f | %6.2f %6.2f %+6.2f | %6.2f %+6.2f\n",
              input.stem().c_str(), size.c_str(), colours, ourTime, theirTime, timeRatio, made.data.size(), theirData,
              sizeRatio, ourPsnr, theirPsnr, ourPsnr - theirPsnr, pngquantPsnr, ourPsnr - pngquantPsnr);
  totals.pngquantGain[colours == 256] += ourPsnr - pngquantPsnr;
  ++totals.pngquantRows[colours == 256];
  totals.logTime += std::log(timeRatio);
  totals.logSize += std::log(sizeRatio);
  totals.psnrGain += ourPsnr - theirPsnr;
  ++totals.rows;
}

// Each image at 256 and 16 colours against ImageMagick and pngquant.
void colourTable(const fs::path& dir) {
  const std::vector<fs::path> inputs = makeInputs(dir);
  std::printf("%-9s %8s %4s | %6s %6s %5s | %8s %8s %5s | %6s %6s %6s | %6s %6s\n", "image", "size", "cols", "ours s",
              "IM s", "time", "ours B", "IM B", "size", "ours", "IM", "dB", "pngq", "dB");
  std::printf("%-9s %8s %4s | %6s %6s %5s | %8s %8s %5s | %6s %6s %6s | %6s %6s\n", "", "", "", "", "", "ratio", "", "",
              "ratio", "PSNR", "PSNR", "gain", "PSNR", "gain");
  Totals totals;
  for (const fs::path& input : inputs)
    for (int colours : {256, 16}) compare(input, colours, dir, totals);
  std::printf("geometric mean time ratio %.2f, data size ratio %.2f; mean PSNR gain %+.2f dB over %d pictures\n",
              std::exp(totals.logTime / totals.rows), std::exp(totals.logSize / totals.rows),
              totals.psnrGain / totals.rows, totals.rows);
  std::printf("mean PSNR gain over pngquant --posterize 2: %+.2f dB at 256 colours, %+.2f dB at 16\n",
              totals.pngquantGain[1] / totals.pngquantRows[1], totals.pngquantGain[0] / totals.pngquantRows[0]);
}

constexpr const char* Sections[] = {"colours", "perceptual", "camera", "batch", "speed", "tone"};

}  // namespace

// Sections by name (colours, perceptual, camera, batch, speed, tone), all without
// any; target names choose the perceptual comparison's targets, and
// `detail` prints its figures for every picture.
int main(int argc, char** argv) {
  try {
    std::vector<std::string> sections;
    bench::PerceptualOptions perceptual;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "detail") perceptual.detail = true;
      else if (make::findTarget(arg)) perceptual.targets.push_back(arg);
      else if (std::find(std::begin(Sections), std::end(Sections), arg) != std::end(Sections)) sections.push_back(arg);
      else throw std::runtime_error("unknown section or target '" + arg + "'");
    }
    const auto wanted = [&](const std::string& section) {
      return sections.empty() || std::find(sections.begin(), sections.end(), section) != sections.end();
    };
    const fs::path dir = fs::temp_directory_path() / ("showpic-quality-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (wanted("colours")) colourTable(dir);
    if (wanted("perceptual")) bench::perceptualSection(dir, perceptual);
    if (wanted("camera")) bench::cameraSection(dir);
    if (wanted("batch")) bench::batchSection(dir);
    if (wanted("speed")) bench::speedSection(dir);
    if (wanted("tone")) bench::toneSection();
    fs::remove_all(dir);
  } catch (const std::exception& e) {
    std::cerr << "quality_bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
