// The speed of one picture: `showpic make` from a photo already fitted to
// the target's size, against the route it should beat, pngquant followed by
// ImageMagick's PCX writer, in the same run; on one core (the benchmark
// pins itself, and so every command it starts, to one) and on all the
// cores it may use; then the camera photo, whole, against ImageMagick.
// Where SHOWPIC_REFERENCE names another showpic binary (an earlier build),
// it is timed on each row too.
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

// A route's best wall time in seconds: showpic's, the rival's, and the
// other showpic's (SHOWPIC_REFERENCE) where one is named.
struct Times {
  double ours = 0, theirs = 0, earlier = 0;
};

std::string earlierShowpic() {
  const char* named = std::getenv("SHOWPIC_REFERENCE");
  return named ? named : "";
}

// `make` is the showpic command line after the binary's name.
void addTimes(Times& t, const std::string& make, const std::string& theirs) {
  t.ours += bestTime(std::string(SHOWPIC_BINARY) + make, Runs);
  t.theirs += bestTime(theirs, Runs);
  if (const std::string earlier = earlierShowpic(); !earlier.empty()) t.earlier += bestTime(earlier + make, Runs);
}

Times timeTarget(const make::Target& target, const std::vector<fs::path>& inputs, const fs::path& dir) {
  Times t;
  const fs::path exe = dir / "SPEED.EXE", quantised = dir / "speed.png", pcx = dir / "speed.pcx";
  const std::string colours = std::to_string(target.maxColours());
  for (const fs::path& input : inputs)
    addTimes(t, " make -q --force -t " + target.name + " " + quoted(input) + " -o " + quoted(exe),
             "pngquant --posterize 2 --force --output " + quoted(quantised) + " " + colours + " " + quoted(input) +
                 " && convert " + quoted(quantised) + " " + quoted(pcx));
  return t;
}

void printHeader(const char* rival) {
  std::printf(" %7s %7s %5s", "ours s", rival, "ratio");
  if (!earlierShowpic().empty()) std::printf(" %7s %5s", "earlier", "ratio");
}

void printTimes(const Times& t) {
  std::printf(" %7.3f %7.3f %5.2f", t.ours, t.theirs, t.ours / t.theirs);
  if (t.earlier > 0) std::printf(" %7.3f %5.2f", t.earlier, t.ours / t.earlier);
}

void printRow(const std::string& name, const Times& one, const Times& all) {
  std::printf("  %-9s", name.c_str());
  printTimes(one);
  std::printf(" |");
  printTimes(all);
  std::printf("\n");
}

// Times on one core, then on all.
template <class Measure>
void timeOnBoth(const Cores& cores, Times& one, Times& all, const Measure& measure) {
  cores.narrow();
  measure(one);
  cores.widen();
  measure(all);
}

// The whole command from the camera photo, against ImageMagick's resize
// and reduction.
void cameraRow(const Cores& cores, const fs::path& dir) {
  const fs::path photo = cameraPhoto();
  if (photo.empty()) return static_cast<void>(std::printf("  camera photo not installed, skipped\n"));
  Times one, all;
  timeOnBoth(cores, one, all, [&](Times& t) {
    addTimes(t, " make -q --force " + quoted(photo) + " -o " + quoted(dir / "CAMERA.EXE"),
             "convert " + quoted(photo) + " -resize 320x200 -colors 256 " + quoted(dir / "camera.pcx"));
  });
  std::printf("camera JPEG, 6028x3391 to vga256, against ImageMagick's resize and reduction to PCX\n");
  printRow("camera", one, all);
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
  if (!earlierShowpic().empty()) std::printf("and against %s, the earlier showpic\n", earlierShowpic().c_str());
  std::printf("  %-9s", "target");
  printHeader("ref s");
  std::printf(" |");
  printHeader("ref s");
  std::printf("\n");
  for (const make::Target& target : make::namedTargets()) {
    std::vector<fs::path> inputs;
    for (std::size_t i = 0; i < photos.size() && i < PhotosPerTarget; ++i)
      inputs.push_back(fitted(photos[i], target, work));
    Times one, all;
    timeOnBoth(cores, one, all, [&](Times& t) { t = timeTarget(target, inputs, work); });
    printRow(target.name, one, all);
  }
  cameraRow(cores, work);
}

}  // namespace showpic::bench
