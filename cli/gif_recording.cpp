#include "cli/gif_recording.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "display/screen.h"

namespace showpic::cli {

namespace {

constexpr int MaxColours = 256;
constexpr int CentisecondsPerSecond = 100;
constexpr int ShortestDelay = 2;  // centiseconds; players stretch shorter delays
constexpr int GifColourResolution = 8;

uint32_t packed(pcsim::Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

int nearestIndex(const std::vector<pcsim::Rgb>& palette, pcsim::Rgb c) {
  int best = 0, bestDistance = INT32_MAX;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const int dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

int centiseconds(double seconds) { return static_cast<int>(std::lround(seconds * CentisecondsPerSecond)); }

int powerOfTwoAtLeast(size_t n) {
  int size = 2;
  while (static_cast<size_t>(size) < n) size *= 2;
  return size;
}

int appendToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

}  // namespace

GifRecorder::GifRecorder(bool fourThree, size_t maxKeptBytes, double frameSeconds)
    : fourThree_(fourThree), maxKeptBytes_(maxKeptBytes), frameSeconds_(frameSeconds) {}

double GifRecorder::take(double seconds, const pcsim::Image& screen, bool) {
  if (!cutShort_.empty()) return Never;
  if (!frames_.empty() && screen.width == last_.width && screen.height == last_.height && screen.pixels == last_.pixels)
    return seconds + frameSeconds_;
  const size_t bytes = screen.pixels.size();
  if (keptBytes_ + bytes > maxKeptBytes_) {
    char why[160];
    std::snprintf(why, sizeof why, "the recording stops at %.2f s of virtual time: its %zu frames fill %zu MB", seconds,
                  frames_.size(), maxKeptBytes_ >> 20);
    cutShort_ = why;
    return Never;
  }
  last_ = screen;
  Frame frame{screen.width, screen.height, std::vector<uint8_t>(bytes), {}, seconds};
  std::unordered_map<uint32_t, uint8_t> indexOf;
  for (size_t i = 0; i < bytes; ++i) {
    const pcsim::Rgb c = screen.pixels[i];
    // Runs of one colour are the rule on a DOS screen.
    if (i > 0 && c == screen.pixels[i - 1]) {
      frame.pixels[i] = frame.pixels[i - 1];
      continue;
    }
    auto found = indexOf.find(packed(c));
    if (found == indexOf.end()) {
      // No DOS screen has more than 256 colours; a card model that made
      // more would get the nearest of the first 256.
      const bool room = frame.palette.size() < MaxColours;
      if (room) frame.palette.push_back(c);
      const auto index = static_cast<uint8_t>(room ? frame.palette.size() - 1 : nearestIndex(frame.palette, c));
      found = indexOf.emplace(packed(c), index).first;
    }
    frame.pixels[i] = found->second;
  }
  keptBytes_ += bytes;
  frames_.push_back(std::move(frame));
  return seconds + frameSeconds_;
}

void GifRecorder::end(double seconds, const pcsim::Image& screen, bool textMode) {
  take(seconds, screen, textMode);
  end_ = seconds;
}

// A frame of another mode at the animation's size, nearest pixel, as a
// monitor fills its face with every mode.
void scaleTo(std::vector<uint8_t>& pixels, int fromWidth, int fromHeight, int width, int height) {
  std::vector<uint8_t> scaled(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(static_cast<long long>(y) * fromHeight / height) * fromWidth;
    for (int x = 0; x < width; ++x)
      scaled[static_cast<size_t>(y) * width + x] =
          pixels[row + static_cast<size_t>(static_cast<long long>(x) * fromWidth / width)];
  }
  pixels = std::move(scaled);
}

std::vector<uint8_t> GifRecorder::encode() {
  // The animation has the size of the screen shown longest (the picture,
  // not the text screen before it).
  int width = 1, height = 1;
  double longest = -1;
  for (size_t i = 0; i < frames_.size(); ++i) {
    const double shown = (i + 1 < frames_.size() ? frames_[i + 1].start : end_) - frames_[i].start;
    if (shown > longest) longest = shown, width = frames_[i].width, height = frames_[i].height;
  }
  if (fourThree_) height = display::fourThreeHeight(width);
  std::vector<uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, appendToVector, &error);
  if (!gif) throw GifError(GifErrorString(error));
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, width, height, GifColourResolution, 0, nullptr) == GIF_OK;
  // Centiseconds shown so far, so that rounding never drifts.
  int shownUntil = frames_.empty() ? 0 : centiseconds(frames_.front().start);
  for (size_t i = 0; ok && i < frames_.size(); ++i) {
    Frame& f = frames_[i];
    const double until = i + 1 < frames_.size() ? frames_[i + 1].start : end_;
    const int delay = std::max(ShortestDelay, centiseconds(until) - shownUntil);
    shownUntil += delay;
    if (f.width != width || f.height != height) scaleTo(f.pixels, f.width, f.height, width, height);
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, delay, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    std::vector<GifColorType> colours(static_cast<size_t>(powerOfTwoAtLeast(f.palette.size())));
    for (size_t c = 0; c < f.palette.size(); ++c) colours[c] = {f.palette[c].r, f.palette[c].g, f.palette[c].b};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(static_cast<int>(colours.size()),
                                                                                    colours.data()),
                                                                   GifFreeMapObject);
    ok = map && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, width, height, false, map.get()) == GIF_OK &&
         EGifPutLine(gif, f.pixels.data(), width * height) == GIF_OK;
    f.pixels = {};
  }
  const int putError = gif->Error;
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw GifError(GifErrorString(ok ? error : putError));
  return bytes;
}

GifRecording::GifRecording(const std::filesystem::path& path, bool replace, bool fourThree)
    : GifRecorder(fourThree), file_(path, replace) {}

size_t GifRecording::finish() {
  try {
    file_.write(encode());
  } catch (const GifError& e) {
    throw files::cannotWrite(file_.path(), e.what());
  }
  file_.commit();
  return frames();
}

}  // namespace showpic::cli
