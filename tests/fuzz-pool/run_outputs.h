// What `showpic run --record` and `--screenshot` make of a fuzzed run:
// the fuzzers watch every guest with the real recorder, then encode the
// animation and the screenshots as `run` does, so that a screen these
// outputs cannot take (one of no width, say) is found as a fault or, in
// the sanitizer build, as the crash it would be in `showpic run`.
#pragma once

#include <cstddef>
#include <string>

#include "cli/gif_recording.h"
#include "cli/screen_watch.h"
#include "pcsim/machine.h"

namespace fuzz_pool {

class RunOutputs {
 public:
  // Less than `showpic run` keeps, so that a long run costs a worker
  // little: the recording stops there, as it does in `run`.
  static constexpr std::size_t KeptBytes = std::size_t{16} << 20;

  // Watches the machine from now on (its one watcher), a frame every
  // frameSeconds of virtual time (each a rendering of the whole screen:
  // a fuzzer of long runs looks less often than `run --record`).
  RunOutputs(pcsim::Machine& machine, double frameSeconds);
  struct Failures {
    bool record = false;      // the animation could not be encoded
    bool screenshot = false;  // nor the screenshot
  };
  // After the last run: encodes the animation, and as screenshots the
  // screen at the end and `held` (the screen a hold showed, if the caller
  // knows it), each also stretched to 4:3; adds why one failed to `detail`.
  Failures finish(std::string& detail, const pcsim::Image* held = nullptr);

 private:
  pcsim::Machine& machine_;
  showpic::cli::ScreenWatch watch_;
  showpic::cli::GifRecorder recording_;
};

}  // namespace fuzz_pool
