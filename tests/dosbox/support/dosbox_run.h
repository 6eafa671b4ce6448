// Runs a DOS program in DOSBox 0.74 (the run-dosbox script) or in DOSBox-X
// (tests/dosbox-x/run-dosbox-x, WebAssembly under Node), headless, and
// hands back what a user would have seen: the screen while the program
// waited for a key, the text it printed and its exit code. Both scripts
// take the same requests.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen_file.h"

namespace showpic::dosbox {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

struct DosboxRun {
  std::filesystem::path program;  // a .EXE or .COM file; with `floppy`, a DOS name on it (.BAT too)
  // A floppy image to mount as drive A and run the program from.
  std::filesystem::path floppy;
  // The emulator's own type names (DOSBox-X has more: cputype 8086,
  // 80186, 286; machine mda, pcjr, ...).
  std::string machine = "vgaonly";
  std::string cputype = "386";
  int cycles = 0;  // emulated cycles per millisecond; 0: the script's default for the processor
  std::string commandTail;
  // xdotool key names (a, Return, Escape, F1, shift+z), typed once the
  // screen is up; the screen is watched only when keys or a screenshot are
  // asked for. In DOSBox-X, NAME@SECONDS types the key at that emulated
  // time after the program started.
  std::vector<std::string> keys;
  // The size of the mode the program shows: the run waits for a steady
  // screen of this size and returns it sampled down to it.
  std::optional<ScreenSize> screenshot;
  // Take that screenshot once the program has ended instead: what it left
  // on the screen (a text mode, or the picture after /DIS).
  bool screenshotAfterExit = false;
  // Run with the output redirected into a file and return its text.
  bool captureConsole = false;
  int timeoutSeconds = 30;
};

struct DosboxOutcome {
  int exitCode = -1;
  std::string console;             // with captureConsole
  std::optional<RgbImage> screen;  // with screenshot
};

// A run that did not complete: timeout, no screen, emulator error. The
// message says which and why.
class DosboxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Empty when DOSBox and its helpers (Xvfb, xdotool, ImageMagick) are
// installed; else which one is missing.
std::string missingTools();

DosboxOutcome runInDosbox(const DosboxRun& run);

// Empty when DOSBox-X can run here (Node and the emulator package that
// scripts/install-deps puts under tests/dosbox-x); else what is missing.
std::string missingDosboxX();

DosboxOutcome runInDosboxX(const DosboxRun& run);

}  // namespace showpic::dosbox

// Skips the current test, with the reason, where DOSBox cannot run.
#define SKIP_WITHOUT_DOSBOX()                                                            \
  do {                                                                                   \
    if (const std::string missing = ::showpic::dosbox::missingTools(); !missing.empty()) \
      GTEST_SKIP() << "DOSBox tests need " << missing;                                   \
  } while (0)

// Skips the current test, with the reason, where DOSBox-X cannot run.
#define SKIP_WITHOUT_DOSBOX_X()                                                            \
  do {                                                                                     \
    if (const std::string missing = ::showpic::dosbox::missingDosboxX(); !missing.empty()) \
      GTEST_SKIP() << "DOSBox-X tests need " << missing;                                   \
  } while (0)
