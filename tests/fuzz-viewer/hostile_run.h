// One run of the real viewer in the simulated PC with an input that may be
// hostile (any header, palette, data, command tail, keys and card), and the
// verdict on what the run did to the machine: whatever the file holds, the
// viewer must end in time, write nowhere but its own image, the video
// memory and its stack, and give back the timer vector and a text mode;
// and where the host can tell what the screen shows, the held screen must
// be that (held_screen.h). A recorded run is also recorded and screenshot
// as `showpic run` does it (run_outputs.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/machine.h"

namespace fuzz_viewer {

// The processor the viewer runs on unless told otherwise: the 8086, the
// oldest it is written for.
inline constexpr pcsim::CpuModel DefaultViewerCpu = pcsim::CpuModel::I8086;

struct HostileInput {
  std::vector<std::uint8_t> exe;
  std::string adapter = "vga";
  std::string tail;  // the command tail, as DOS passes it (" /W01")
  std::string keys;  // typed on a schedule from the start (pcsim key script)
  // The MZ header or the entry jump is damaged: whatever runs is not the
  // viewer as made, and only the machine's own bounds are checked.
  bool damagedExecutable = false;
  // Also run with `showpic run`'s recording and screenshot (every other
  // seed of the fuzzer: under the sanitizers they cost as much as the run).
  bool recorded = true;
  pcsim::CpuModel cpu = DefaultViewerCpu;
};

// The kinds of fault a run can show; a run may show several.
enum class Fault {
  Refused,           // the machine would not load the file (not the viewer's doing)
  OverBudget,        // the run did not end within its instruction or time budget
  ProcessorFault,    // an exception the viewer did not handle, or a hang the machine saw
  UnsupportedCall,   // a DOS or BIOS call outside what a viewer needs
  StrayWrite,        // a write outside the load image, video memory and stack
  TimerVector,       // INT 1Ch not given back
  GraphicsLeft,      // a mode was set and no text mode came back (without /DIS)
  MachineBounds,     // the run went past the machine's budget, time or console limit
  ScreenDiffers,     // the held screen is not the host's picture as the adapter shows it
  RecordFailed,      // `run --record` could not encode the run's animation
  ScreenshotFailed,  // `run --screenshot` could not encode the screen
};
const char* faultName(Fault fault);

struct Verdict {
  std::vector<Fault> faults;
  pcsim::RunResult result;
  std::string detail;          // the machine's message and the first stray write, for reports
  bool screenChecked = false;  // the held screen was compared with the host's picture
  bool ok() const { return faults.empty(); }
};

// The budget of one run: above the most a hostile header within the
// format's ranges can take (480 rows of 32,767-byte run-length lines, some
// 250 million instructions), far below a hang.
inline constexpr std::uint64_t RunInstructionBudget = 400'000'000;
inline constexpr double RunSecondsLimit = 120;
// A damaged executable runs whatever code it lands in, often for ever:
// enough for the viewer's largest picture, under a second of host time.
inline constexpr std::uint64_t DamagedRunInstructionBudget = 20'000'000;

// Holds last seconds, and each frame of the recording is a rendering of
// the whole screen: the recording looks once a second, which still sees
// every screen a hold shows.
inline constexpr double RecordingFrameSeconds = 1;

Verdict runHostile(const HostileInput& input);

// A reproducer as text: adapter, tail and keys (the file is kept beside it).
std::string describe(const HostileInput& input);

}  // namespace fuzz_viewer
