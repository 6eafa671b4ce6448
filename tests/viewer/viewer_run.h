// Running the real viewer, with a picture composed by the format library,
// in the simulated PC: what a user would see and get back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/codec.h"
#include "format/picture.h"
#include "pcsim/machine.h"

namespace viewer_test {

namespace format = showpic::format;

struct Picture {
  format::IndexedImage image;  // the pixel values the picture holds
  format::PictureHeader header;
  format::Palette palette{};
  std::vector<uint8_t> data;
};

// A width × height picture of the given depth whose pixel values follow
// `pattern` (taken modulo 2^bitsPerPixel), encoded raw or run-length.
Picture makePicture(int width, int height, int bitsPerPixel, format::EncodingChoice encoding,
                    const std::function<int(int x, int y)>& pattern);

// The 16 standard EGA colours in entries 0..15.
format::Palette standardEgaPalette();
// Distinct colours for all 256 entries, each component a multiple of 4 so
// that the DAC shows it exactly.
format::Palette rampPalette();

// The self-displaying .EXE of the picture.
std::vector<uint8_t> exeOf(const Picture& picture);

struct Session {
  pcsim::RunResult result;
  // The screen while the viewer held the picture (taken when it first
  // waited for a key), and the screen at the end.
  pcsim::Image heldScreen;
  bool held = false;
  pcsim::Image finalScreen;
  std::string events;                    // the machine's event log, for failure messages
  std::vector<pcsim::Event> modeEvents;  // those of the viewer's run
  std::vector<std::string> bankEvents;   // the banks a Super VGA card was set to
  pcsim::FarPtr tickVectorBefore, tickVectorAfter;
  // With RunOptions::ramAtA000: whether that RAM still holds only the
  // byte it started with.
  bool ramAtA000Untouched = true;
};

// The byte the RAM at A000 starts with in every place.
inline constexpr uint8_t RamAtA000Fill = 0x5A;

struct RunOptions {
  std::string adapter = "vga";
  std::string tail;
  // Typed after the held screen was taken; empty: nothing typed then.
  std::string keyAfterHold = "x";
  // Typed on a schedule from the start (pcsim::parseKeyScript).
  std::string keyScript;
  // A PC with RAM at A0000..AFFFF besides its card (test_cards.h).
  bool ramAtA000 = false;
  // A card of the test's own instead of the one named by `adapter`.
  std::function<std::unique_ptr<pcsim::Card>()> makeCard;
  // The viewer is 8086 code: the suites run it on the 8086 model.
  pcsim::CpuModel cpu = pcsim::CpuModel::I8086;
};

Session runViewer(const std::vector<uint8_t>& exe, const RunOptions& options);

// The first pixel where `screen` differs from `expected(x, y)`, as text;
// empty when they agree everywhere.
std::string firstDifference(const pcsim::Image& screen, const std::function<pcsim::Rgb(int x, int y)>& expected);

pcsim::Rgb dacColour(const format::Rgb& colour);  // as a VGA DAC shows an 8-bit colour

// How a pixel value shows on the screen of a case.
enum class Colours {
  Dac,    // the palette through the VGA DAC
  Ega,    // the palette as the nearest EGA colour (the standard colours show exactly)
  White,  // one-bit on EGA/VGA: set bits white, clear bits black
  Lit,    // two-colour CGA and Hercules: set bits lit, clear bits black
};

// Where the screen differs from the picture shown in its top left corner
// (the rest black), as text; empty when it shows exactly that.
std::string pictureDifference(const pcsim::Image& screen, const Picture& picture, Colours colours);

// A pattern with every value, changing along both axes and at odd places,
// so that a row or plane put in the wrong place shows.
int testPattern(int x, int y);
inline constexpr pcsim::Rgb Black{0, 0, 0};

}  // namespace viewer_test
