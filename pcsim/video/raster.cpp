#include "pcsim/video/raster.h"

#include <cmath>

namespace pcsim::video {

RasterTiming::Beam RasterTiming::beamAt(double seconds) const {
  if (!valid() || seconds < 0) return {};
  const double dots = std::floor(seconds * dotClockHz);
  const double frameDots = static_cast<double>(dotsPerLine) * linesPerFrame;
  const double inFrame = std::fmod(dots, frameDots);
  const auto dot = static_cast<long long>(inFrame);
  return {static_cast<int>(dot / dotsPerLine), static_cast<int>(dot % dotsPerLine)};
}

namespace {
bool inWindow(int position, int start, int length, int total) {
  if (length <= 0 || total <= 0) return false;
  const int offset = ((position - start) % total + total) % total;
  return offset < length;
}
}  // namespace

bool RasterTiming::inVerticalSync(double seconds) const {
  if (!valid()) return false;
  return inWindow(beamAt(seconds).line, vsyncStartLine, vsyncLines, linesPerFrame);
}

bool RasterTiming::inHorizontalSync(double seconds) const {
  if (!valid()) return false;
  return inWindow(beamAt(seconds).dot, hsyncStartDot, hsyncDots, dotsPerLine);
}

bool RasterTiming::blanking(double seconds) const {
  if (!valid()) return true;
  const Beam b = beamAt(seconds);
  return b.line >= displayLines || b.dot >= displayDots;
}

}  // namespace pcsim::video
