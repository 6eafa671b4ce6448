#include "cli/screen_watch.h"

#include <algorithm>

namespace showpic::cli {

namespace {

constexpr double HeldFrameSampling = 0.1;  // seconds between two looks at a hold
constexpr double Tolerance = 1e-9;         // the clock counts whole instructions

bool sameScreen(const pcsim::Image& a, const pcsim::Image& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

double ScreenWatch::nextWanted() const {
  double next = Never;
  for (const Entry& e : takers_) next = std::min(next, e.next);
  return next;
}

void ScreenWatch::attach(pcsim::Machine& machine) {
  if (takers_.empty()) return;
  machine.watch(nextWanted(), [this, &machine](double seconds) {
    const pcsim::Image screen = machine.screen();
    const bool text = machine.card().inTextMode();
    for (Entry& e : takers_)
      if (e.next <= seconds + Tolerance) e.next = e.taker->take(seconds, screen, text);
    return nextWanted();
  });
}

void ScreenWatch::end(pcsim::Machine& machine) {
  const pcsim::Image screen = machine.screen();
  const bool text = machine.card().inTextMode();
  for (Entry& e : takers_) e.taker->end(machine.seconds(), screen, text);
}

// --- the held frame ----------------------------------------------------------

void HeldFrame::close(double seconds) {
  const double shown = seconds - since_;
  if (!currentIsText_ && shown > bestSeconds_) {
    best_ = current_;
    bestSeconds_ = shown;
  }
}

double HeldFrame::take(double seconds, const pcsim::Image& screen, bool textMode) {
  if (!sameScreen(screen, current_) || textMode != currentIsText_) {
    close(seconds);
    current_ = screen;
    currentIsText_ = textMode;
    since_ = seconds;
  }
  return seconds + HeldFrameSampling;
}

void HeldFrame::end(double seconds, const pcsim::Image& screen, bool textMode) {
  take(seconds, screen, textMode);
  close(seconds);
}

// --- frames at given moments -------------------------------------------------------

FramesAt::FramesAt(std::vector<double> seconds)
    : moments_(std::move(seconds)), frames_(moments_.size()), taken_(moments_.size(), false) {}

double FramesAt::nextMoment() const {
  double next = Never;
  for (size_t i = 0; i < moments_.size(); ++i)
    if (!taken_[i]) next = std::min(next, moments_[i]);
  return next;
}

double FramesAt::firstAt() const { return nextMoment(); }

double FramesAt::take(double seconds, const pcsim::Image& screen, bool) {
  for (size_t i = 0; i < moments_.size(); ++i)
    if (!taken_[i] && moments_[i] <= seconds + Tolerance) {
      frames_[i] = screen;
      taken_[i] = true;
    }
  return nextMoment();
}

void FramesAt::end(double, const pcsim::Image& screen, bool) {
  for (size_t i = 0; i < moments_.size(); ++i)
    if (!taken_[i]) {
      frames_[i] = screen;
      taken_[i] = true;
      afterTheEnd_.push_back(moments_[i]);
    }
}

}  // namespace showpic::cli
