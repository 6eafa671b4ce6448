/*
 * Finds the installed wallpaper photographs and times whole showpic commands on them. One section
 * takes a single large photo and sets showpic against ImageMagick, the other makes a batch with
 * one job and then with the default number. Both build shell command lines, measure them through
 * runMeasured and print the figures, or print a skip line when their photos are absent. The two
 * lookups are also open to the other sections, which rely on an empty result meaning "not
 * installed".
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/quality/measure.h"
#include "bench/quality/sections.h"

namespace showpic::bench {
namespace {

namespace fs = std::filesystem;

const fs::path Backgrounds = "/usr/share/backgrounds";
constexpr const char* Camera = "Kleiber_by_Lukas_Baubkus.jpg";
constexpr int Runs = 3;
constexpr int BatchSize = 50;

// Keeps the shortest time but the largest memory peak, so the two figures may come from different
// runs: 1.2 s with 900 KB and 1.0 s with 850 KB give 1.0 s and 900 KB. The huge starting time is
// replaced by the first real one.
Run best(const std::string& command) {
  Run best{1e9, 0};
  for (int i = 0; i < Runs; ++i) {
    const Run r = runMeasured(command);
    best.seconds = std::min(best.seconds, r.seconds);
    best.peakKilobytes = std::max(best.peakKilobytes, r.peakKilobytes);
  }
  return best;
}

}  // namespace

std::vector<fs::path> wallpaperPhotos() {
  std::vector<fs::path> photos;
  std::error_code ec;
  // Given the error code, a directory that cannot be opened yields an empty range, and so an empty
  // list, instead of an exception.
  for (const auto& e : fs::directory_iterator(Backgrounds, ec))
    // The photographs ("Name_by_Photographer.jpg"), not the drawings.
    if (e.path().extension() == ".jpg" && e.path().filename().string().find("_by_") != std::string::npos)
      photos.push_back(e.path());
  // Directory order is unspecified. Sorting gives callers that take the first few photos the same
  // ones on each run.
  std::sort(photos.begin(), photos.end());
  return photos;
}

fs::path cameraPhoto() { return fs::exists(Backgrounds / Camera) ? Backgrounds / Camera : fs::path(); }

void cameraSection(const fs::path& dir) {
  const fs::path photo = cameraPhoto();
  if (photo.empty()) {
    std::printf("\ncamera photo: %s not installed (lomiri-wallpapers-20.04), skipped\n", Camera);
    return;
  }
  std::printf("\nwhole command from a 6028x3391 JPEG to vga256, best of %d\n", Runs);
  const std::string out = quoted(dir / "CAMERA.EXE");
  const Run ours = best(std::string(SHOWPIC_BINARY) + " make -q --force " + quoted(photo) + " -o " + out);
  const Run magick = best("convert " + quoted(photo) + " -resize 320x200 -colors 256 " + quoted(dir / "camera.pcx"));
  std::printf("  showpic make        %6.3f s %7ld KB\n", ours.seconds, ours.peakKilobytes);
  // A ratio below 1 means showpic took less time than ImageMagick.
  std::printf("  ImageMagick         %6.3f s %7ld KB   ours/theirs %.2f\n", magick.seconds, magick.peakKilobytes,
              ours.seconds / magick.seconds);
  if (const char* reference = std::getenv("SHOWPIC_REFERENCE")) {
    const Run ref = best(std::string(reference) + " make --force " + quoted(photo) + " -o " + out + " >/dev/null");
    std::printf("  %-19s %6.3f s %7ld KB   ours/reference %.2f\n", reference, ref.seconds, ref.peakKilobytes,
                ours.seconds / ref.seconds);
  }
}

void batchSection(const fs::path& dir) {
  const std::vector<fs::path> photos = wallpaperPhotos();
  if (photos.empty()) {
    std::printf("\nbatch: no photos in %s (lomiri-wallpapers-16.04), skipped\n", Backgrounds.c_str());
    return;
  }
  const fs::path in = dir / "batch";
  fs::create_directories(in);
  std::string inputs;
  double megabytes = 0;
  for (int i = 0; i < BatchSize; ++i) {
    // Wraps round when there are fewer photos than BatchSize: with 17 photos, index 17 is photo 0
    // again and index 49 is photo 15.
    const fs::path& photo = photos[static_cast<std::size_t>(i) % photos.size()];
    // The numbered link gives each input its own name even where a photo recurs.
    const fs::path link = in / ("photo" + std::to_string(i) + ".jpg");
    // Throws if the link already exists, so `dir` must not hold the links of an earlier batch.
    fs::create_symlink(photo, link);
    inputs.append(" ").append(quoted(link));
    // Counts a photo once for each time it is used, in units of a million bytes.
    megabytes += static_cast<double>(fs::file_size(photo)) / 1e6;
  }
  const std::string make =
      std::string(SHOWPIC_BINARY) + " make -q --force --mkdir" + inputs + " -o " + quoted(dir / "out") + "/";
  // The two commands differ only in --jobs 1, and each is measured once, not as a best of several.
  const Run one = runMeasured(make + " --jobs 1");
  const Run all = runMeasured(make);
  std::printf("\nbatch of %d photos (%zu wallpapers, %.1f MB in all), vga256, on %u cores (shared with other work)\n",
              BatchSize, photos.size(), megabytes, std::thread::hardware_concurrency());
  std::printf("  one at a time  %6.2f s  peak %7ld KB\n", one.seconds, one.peakKilobytes);
  std::printf("  every core     %6.2f s  peak %7ld KB   %.1fx faster\n", all.seconds, all.peakKilobytes,
              one.seconds / all.seconds);
}

}  // namespace showpic::bench
