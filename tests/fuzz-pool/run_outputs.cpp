/*
 * Attaches the recorder to a machine through the screen watch, then tries both encodings once the
 * run is over. Failures come back as flags, with the exception's text appended to the caller's
 * detail.
 */
#include "run_outputs.h"

#include <exception>
#include <stdexcept>

#include "cli/screen_image.h"
#include "display/screen.h"

namespace fuzz_pool {

RunOutputs::RunOutputs(pcsim::Machine& machine, double frameSeconds)
    : machine_(machine), recording_(false, KeptBytes, frameSeconds) {
  watch_.add(recording_);
  watch_.attach(machine_);
}

RunOutputs::Failures RunOutputs::finish(std::string& detail, const pcsim::Image* held) {
  // The watch is ended before the recording is encoded. The two try blocks are separate so that a
  // failed animation does not keep the screenshots from being tried.
  watch_.end(machine_);
  Failures failures;
  try {
    if (recording_.encode().empty()) throw std::runtime_error("an animation of no bytes");
  } catch (const std::exception& e) {
    failures.record = true;
    detail += std::string("; --record: ") + e.what();
  }
  try {
    // Encoding is most of the cost: the 4:3 stretch is only made.
    const pcsim::Image atExit = machine_.screen();
    for (const pcsim::Image* shot : {&atExit, held})
      if (shot) {
        showpic::cli::screenPng(*shot, false);
        showpic::display::scaledToFourThree(*shot);
      }
  } catch (const std::exception& e) {
    failures.screenshot = true;
    detail += std::string("; --screenshot: ") + e.what();
  }
  return failures;
}

}  // namespace fuzz_pool
