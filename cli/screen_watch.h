// Frames of the simulated PC's screen taken as a run goes: each taker
// says when it wants the next one, and one rendering serves all that want
// a frame at that moment of virtual time.
#pragma once

#include <limits>
#include <vector>

#include "pcsim/machine.h"

namespace showpic::cli {

inline constexpr double Never = std::numeric_limits<double>::infinity();

class FrameTaker {
 public:
  virtual ~FrameTaker() = default;
  // When the first frame is wanted.
  virtual double firstAt() const { return 0; }
  // The screen at `seconds` (the card in a text mode or not); returns when
  // the next frame is wanted, or Never.
  virtual double take(double seconds, const pcsim::Image& screen, bool textMode) = 0;
  // The run stopped at `seconds` with this screen.
  virtual void end(double seconds, const pcsim::Image& screen, bool textMode) = 0;
};

class ScreenWatch {
 public:
  void add(FrameTaker& taker) { takers_.push_back({&taker, taker.firstAt()}); }
  bool empty() const { return takers_.empty(); }
  // Installs itself as the machine's watcher; call before the run.
  void attach(pcsim::Machine& machine);
  // Hands the screen at the end of the run to every taker.
  void end(pcsim::Machine& machine);

 private:
  struct Entry {
    FrameTaker* taker;
    double next;
  };
  double nextWanted() const;
  std::vector<Entry> takers_;
};

// The frame a timed hold shows: the graphics screen that stayed unchanged
// longest (sampled ten times a second; a fade's steps last a retrace, a
// hold at least a second).
class HeldFrame : public FrameTaker {
 public:
  double take(double seconds, const pcsim::Image& screen, bool textMode) override;
  void end(double seconds, const pcsim::Image& screen, bool textMode) override;
  // Nothing when the run never showed a graphics screen.
  const pcsim::Image* frame() const { return bestSeconds_ > 0 ? &best_ : nullptr; }

 private:
  void close(double seconds);

  pcsim::Image current_;
  bool currentIsText_ = true;
  double since_ = 0;
  pcsim::Image best_;
  double bestSeconds_ = 0;
};

// The screen at given moments (`showpic run --at`).
class FramesAt : public FrameTaker {
 public:
  // The moments, in any order.
  explicit FramesAt(std::vector<double> seconds);
  double firstAt() const override;
  double take(double seconds, const pcsim::Image& screen, bool textMode) override;
  void end(double seconds, const pcsim::Image& screen, bool textMode) override;
  // In the order the moments were given.
  const std::vector<pcsim::Image>& frames() const { return frames_; }
  // Moments after the end of the run: their frames show the screen the run left.
  const std::vector<double>& afterTheEnd() const { return afterTheEnd_; }

 private:
  double nextMoment() const;

  std::vector<double> moments_;
  std::vector<pcsim::Image> frames_;
  std::vector<bool> taken_;
  std::vector<double> afterTheEnd_;
};

}  // namespace showpic::cli
