// The simulated PC as a previewer: the wall time from a 640x480 16-colour
// self-displaying picture to its screenshot, in the simulated PC and in
// DOSBox (the independent emulator, run headless by tests/dosbox/run-dosbox)
// producing the same screenshot. Prints figures; never fails on them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/tools/viewer_image.h"
#include "files/output_file.h"
#include "format/codec.h"
#include "format/compose.h"
#include "format/png.h"
#include "pcsim/machine.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::vector<uint8_t> picture(int width, int height, showpic::format::EncodingChoice encoding) {
  showpic::format::IndexedImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<uint8_t>(((x / 8) ^ (y / 6)) & 15);
  const auto encoded = showpic::format::encodePicture(image, 4, encoding);
  showpic::format::Palette palette{};
  for (int i = 0; i < 16; ++i)
    palette[i] = {static_cast<uint8_t>(i & 1 ? 0xAA : 0), static_cast<uint8_t>(i & 2 ? 0xAA : 0),
                  static_cast<uint8_t>(i & 4 ? 0xFF : 0x55)};
  return showpic::format::compose(showpic::viewerImage(), encoded.header, palette, encoded.data);
}

// The simulated PC: load, run to the wait for a key, write the screen.
double simulated(const std::vector<uint8_t>& exe, const std::string& png, pcsim::RunResult& result) {
  const auto start = Clock::now();
  pcsim::Machine machine({});
  machine.load(exe, {});
  result = machine.run();
  showpic::files::writeFileAtomically(png, showpic::format::encodeRgbPng(machine.screen()), true);
  return secondsSince(start);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("pcsim-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (auto encoding : {showpic::format::EncodingChoice::Raw, showpic::format::EncodingChoice::RunLength}) {
    const char* name = encoding == showpic::format::EncodingChoice::Raw ? "raw" : "run-length";
    const std::vector<uint8_t> exe = picture(640, 480, encoding);
    const fs::path file = dir / "PICTURE.EXE";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(exe.data()), static_cast<std::streamsize>(exe.size()));

    pcsim::RunResult r;
    const double ours = simulated(exe, (dir / "pcsim.png").string(), r);
    std::printf(
        "640x480x16 %s (%zu bytes): simulated PC %.3f s to the screenshot (%s, %llu instructions, "
        "%.2f s of virtual time)\n",
        name, exe.size(), ours, pcsim::outcomeName(r.outcome).c_str(), static_cast<unsigned long long>(r.instructions),
        r.seconds);

    const std::string command = std::string(SHOWPIC_RUN_DOSBOX) + " --machine vgaonly --size 640x480 --key x" +
                                " --screenshot " + (dir / "dosbox.png").string() + " " + file.string() +
                                " >/dev/null 2>&1";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double theirs = secondsSince(start);
    if (status != 0) {
      std::printf("  DOSBox: not measured (run-dosbox status %d; is DOSBox installed?)\n", status);
      continue;
    }
    std::printf("  DOSBox %.3f s for the same screenshot: the simulated PC takes %.3fx its time\n", theirs,
                ours / theirs);
  }
  fs::remove_all(dir);
  return 0;
}
