// `showpic run --record FILE.gif`: the whole run as an animated GIF, one
// frame each time the screen changes, timed in virtual time so that a
// fade plays as it would on the PC.
//
// The screen is looked at every 1/50 s of virtual time, the shortest
// frame a GIF can time (its delays are in hundredths of a second, and
// players stretch one of 0.01 s), which is at most one frame a retrace on
// every adapter. Every DOS screen has at most 256 colours, so each frame
// keeps its own exact palette. The animation has the size of the screen
// shown longest; a frame of another mode (the text screen before the
// picture) is scaled to it, as a monitor shows every mode full size; with
// --four-three the animation is that width at 4:3, as a monitor shows it
// (the screen shown longest stretched like --at's frames). Screens that do
// not change are one frame with a longer delay, so a long hold costs nothing; frames are kept in
// memory up to a limit, after which the recording stops (with a warning).
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/screen_watch.h"
#include "files/output_file.h"

namespace showpic::cli {

// The frames of a run and their animation as GIF bytes, kept in memory.
class GifRecorder : public FrameTaker {
 public:
  static constexpr double FrameSeconds = 0.02;
  static constexpr size_t MaxKeptBytes = size_t{256} << 20;

  // fourThree: the animation at 4:3 (--four-three); frames are kept up to
  // maxKeptBytes of screen, and taken every frameSeconds of virtual time
  // (a fuzzer looks less often than --record).
  explicit GifRecorder(bool fourThree, size_t maxKeptBytes = MaxKeptBytes, double frameSeconds = FrameSeconds);
  double take(double seconds, const pcsim::Image& screen, bool textMode) override;
  void end(double seconds, const pcsim::Image& screen, bool textMode) override;
  // The animation; throws GifError. Frees the frames' pixels as it goes.
  std::vector<uint8_t> encode();
  size_t frames() const { return frames_.size(); }
  // Why the recording stopped before the end of the run, or "".
  const std::string& cutShort() const { return cutShort_; }

 private:
  struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;      // indices into palette
    std::vector<pcsim::Rgb> palette;  // at most 256 colours
    double start = 0;
  };

  bool fourThree_;
  size_t maxKeptBytes_;
  double frameSeconds_;
  pcsim::Image last_;
  std::vector<Frame> frames_;
  size_t keptBytes_ = 0;
  double end_ = 0;
  std::string cutShort_;
};

// The GIF library's refusal, in its words.
struct GifError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `--record FILE.gif`: the recorder, and the file its animation goes to.
class GifRecording : public GifRecorder {
 public:
  // Creates the file's temporary (throws files::OutputError).
  GifRecording(const std::filesystem::path& path, bool replace, bool fourThree);
  // Encodes and writes the file; returns the number of frames.
  size_t finish();

 private:
  files::OutputFile file_;
};

}  // namespace showpic::cli
