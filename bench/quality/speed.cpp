// The speed of one picture: `showpic make` from a photo already fitted to
// the target's size, against the route it should beat, pngquant followed by
// ImageMagick's PCX writer, in the same run; on one core (the benchmark
// pins itself, and so every command it starts, to one) and on all the
// cores it may use. Then the camera photo, whole, against the same route
// and, when SHOWPIC_REFERENCE names another showpic binary, against that.
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "bench/quality/measure.h"
#include "bench/quality/sections.h"
#include "make/target.h"

namespace showpic::bench {
namespace {

namespace fs = std::filesystem;

constexpr int Runs = 7;
constexpr std::size_t PhotosPerTarget = 3;

// The processors the benchmark may run on, restored when it goes out of
// scope; narrow() keeps only the first of them.
class Cores {
 public:
  Cores() {
    if (::sched_getaffinity(0, sizeof all_, &all_) != 0) throw std::runtime_error("cannot read the processor set");
  }
  Cores(const Cores&) = delete;
  Cores& operator=(const Cores&) = delete;
  ~Cores() { ::sched_setaffinity(0, sizeof all_, &all_); }

  int count() const { return CPU_COUNT(&all_); }
  void narrow() const {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &all_)) {
        CPU_SET(cpu, &one);
        break;
      }
    ::sched_setaffinity(0, sizeof one, &one);
  }
  void widen() const { ::sched_setaffinity(0, sizeof all_, &all_); }

 private:
  cpu_set_t all_{};
};

std::string sizeOf(const make::Target& target) {
  return std::to_string(target.width) + "x" + std::to_string(target.height);
}

// `photo` resized to exactly the target's size, without its profile.
fs::path fitted(const fs::path& photo, const make::Target& target, const fs::path& dir) {
  const fs::path out = dir / (photo.stem().string() + "-" + sizeOf(target) + ".png");
  if (!fs::exists(out))
    runMeasured("convert " + quoted(photo) + " -resize " + sizeOf(target) + "! -strip " + quoted(out));
  return out;
}

struct Times {
  double ours = 0, theirs = 0;
};

Times timeTarget(const make::Target& target, const std::vector<fs::path>& inputs, const fs::path& dir) {
  Times t;
  const fs::path exe = dir / "SPEED.EXE", quantised = dir / "speed.png", pcx = dir / "speed.pcx";
  const std::string colours = std::to_string(target.maxColours());
  for (const fs::path& input : inputs) {
    t.ours += bestTime(std::string(SHOWPIC_BINARY) + " make -q --force -t " + target.name + " " + quoted(input) +
                           " -o " + quoted(exe),
                       Runs);
    t.theirs += bestTime("pngquant --posterize 2 --force --output " + quoted(quantised) + " " + colours + " " +
                             quoted(input) + " && convert " + quoted(quantised) + " " + quoted(pcx),
                         Runs);
  }
  return t;
}

void printRow(const std::string& name, const Times& one, const Times& all) {
  std::printf("  %-9s %7.3f %7.3f %5.2f | %7.3f %7.3f %5.2f\n", name.c_str(), one.ours, one.theirs,
              one.ours / one.theirs, all.ours, all.theirs, all.ours / all.theirs);
}

// The whole command from the camera photo, against ImageMagick's resize
// and reduction and, when SHOWPIC_REFERENCE names one, another showpic.
void cameraRows(const Cores& cores, const fs::path& dir) {
  const fs::path photo = cameraPhoto();
  if (photo.empty()) return static_cast<void>(std::printf("  camera photo not installed, skipped\n"));
  const auto make = [&](const std::string& binary) {
    return bestTime(binary + " make -q --force " + quoted(photo) + " -o " + quoted(dir / "CAMERA.EXE") + " >/dev/null",
                    Runs);
  };
  const std::string magick = "convert " + quoted(photo) + " -resize 320x200 -colors 256 " + quoted(dir / "camera.pcx");
  const char* named = std::getenv("SHOWPIC_REFERENCE");
  const std::string reference = named ? named : "";
  Times one, all, oneReference, allReference;
  for (const bool single : {true, false}) {
    if (single) cores.narrow();
    else cores.widen();
    Times& t = single ? one : all;
    t = {make(SHOWPIC_BINARY), bestTime(magick, Runs)};
    if (!reference.empty()) (single ? oneReference : allReference) = {t.ours, make(reference)};
  }
  std::printf("camera JPEG, 6028x3391 to vga256, against ImageMagick's resize and reduction to PCX\n");
  printRow("camera", one, all);
  if (!reference.empty()) {
    std::printf("  the same against %s\n", reference.c_str());
    printRow("camera", oneReference, allReference);
  }
}

}  // namespace

void speedSection(const fs::path& dir) {
  const std::vector<fs::path> photos = wallpaperPhotos();
  if (photos.empty()) {
    std::printf("\nspeed: no photos in /usr/share/backgrounds (lomiri-wallpapers-16.04), skipped\n");
    return;
  }
  const fs::path work = dir / "speed";
  fs::create_directories(work);
  const Cores cores;
  std::printf(
      "\none picture from a photo fitted to the target's size (the sum over %zu photos, best of %d runs "
      "each):\nshowpic make against pngquant --posterize 2 then convert to PCX, on one core and on %d\n",
      std::min(PhotosPerTarget, photos.size()), Runs, cores.count());
  std::printf("  %-9s %7s %7s %5s | %7s %7s %5s\n", "target", "ours s", "ref s", "ratio", "ours s", "ref s", "ratio");
  for (const make::Target& target : make::namedTargets()) {
    std::vector<fs::path> inputs;
    for (std::size_t i = 0; i < photos.size() && i < PhotosPerTarget; ++i)
      inputs.push_back(fitted(photos[i], target, work));
    cores.narrow();
    const Times one = timeTarget(target, inputs, work);
    cores.widen();
    const Times all = timeTarget(target, inputs, work);
    printRow(target.name, one, all);
  }
  cameraRows(cores, work);
}

}  // namespace showpic::bench
