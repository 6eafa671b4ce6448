// Recording a fade: `showpic run --record` of a 640x480 256-colour picture
// that fades in, holds a second and fades out on a VESA card, against the
// same run without recording (the reference, measured in the same run).
// Prints host time, the GIF's size and frames, and what the frames would
// take raw.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/tools/viewer_image.h"
#include "format/codec.h"
#include "format/compose.h"

namespace {

namespace fs = std::filesystem;
constexpr int Width = 640, Height = 480, Runs = 3;

// Smooth gradients with some texture: a photograph's run-length data.
std::vector<uint8_t> pictureFile() {
  // The index at x=10, y=20 is 3 + 10 + 200 % 7 = 17. The sum reaches 458 in the bottom right
  // corner, so the mask wraps it there to 202 and keeps indices within the 256 palette entries.
  showpic::format::IndexedImage image(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) image.at(x, y) = static_cast<uint8_t>((x / 3 + y / 2 + (x * y) % 7) & 0xFF);
  showpic::format::Palette palette{};
  // Red rises while green falls, and blue climbs three times as fast and wraps: entry 100 is (100,
  // 155, 44).
  for (unsigned i = 0; i < palette.size(); ++i)
    palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 3) & 0xFF)};
  const auto encoded = showpic::format::encodePicture(image, 8, showpic::format::EncodingChoice::Smaller);
  return showpic::format::compose(showpic::viewerImage(), encoded.header, palette, encoded.data);
}

// Wall time of the fastest run, the shell's start included. A failing command ends the whole
// program, since a time for it would mean nothing. main's clean-up is then not reached, and the
// directory with its logs stays.
double bestSeconds(const std::string& command) {
  double best = 1e30;
  for (int i = 0; i < Runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) {
      std::fprintf(stderr, "record_bench: '%s' failed\n", command.c_str());
      std::exit(1);
    }
    best = std::min(best, seconds);
  }
  return best;
}

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main() {
  // The process id keeps benchmarks running at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("showpic-record-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<uint8_t> file = pictureFile();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // any command runs the file.
  std::ofstream(dir / "FADE.EXE", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The command changes directory first, so the plain file names after it fall in `dir`. A
  // relative SHOWPIC_BINARY would be looked up from there as well.
  const std::string run =
      "cd '" + dir.string() + "' && '" SHOWPIC_BINARY "' run FADE.EXE --adapter vesa --args '/W01 /FAD'";
  const double plain = bestSeconds(run + " 2>plain.txt");
  // The shell truncates recorded.txt at each run, so the log read below is the last run's, while
  // the time is the best run's.
  const double recorded = bestSeconds(run + " --record fade.gif --force 2>recorded.txt");

  const std::string log = slurp(dir / "recorded.txt");
  double virtualSeconds = 0;
  unsigned long frames = 0;
  // %*d reads the exit code without storing it, so the seconds are the only value assigned. If the
  // log does not begin with this text, virtualSeconds stays 0.
  std::sscanf(log.c_str(), "showpic run: exited with code %*d after %lf s", &virtualSeconds);
  const size_t at = log.find("recorded ");
  if (at != std::string::npos) std::sscanf(log.c_str() + at, "recorded %lu frames", &frames);
  // Throws if no GIF was written.
  const auto gifBytes = fs::file_size(dir / "fade.gif");
  // One byte a pixel, without palettes: 307200 bytes a frame, so 100 frames would be 30.72
  // million. The multiplication is done in double and cannot overflow an integer.
  const double rawBytes = static_cast<double>(frames) * Width * Height;

  std::printf("record_bench: %dx%d, 256 colours, /W01 /FAD on vesa: %.2f s of virtual time\n", Width, Height,
              virtualSeconds);
  std::printf("  run without --record (reference)  %8.3f s host time\n", plain);
  std::printf("  run with --record                 %8.3f s host time  (%.2fx the reference)\n", recorded,
              recorded / plain);
  // Where the log gave no time or no frames, this ratio and the GIF's against the raw frames print
  // as 0 instead of dividing by zero.
  std::printf("  frames                            %8lu          (%.1f a second of virtual time)\n", frames,
              virtualSeconds > 0 ? static_cast<double>(frames) / virtualSeconds : 0.0);
  std::printf("  GIF                               %8.0f KB         (%.3fx the frames raw, %.1fx the .EXE)\n",
              static_cast<double>(gifBytes) / 1024, rawBytes > 0 ? static_cast<double>(gifBytes) / rawBytes : 0.0,
              static_cast<double>(gifBytes) / static_cast<double>(file.size()));
  fs::remove_all(dir);
  return 0;
}
