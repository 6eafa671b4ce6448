// The real viewer showing real picture files in DOSBox: on each adapter the
// screen equals the picture as the format library decodes it from the
// file, and the key that ends the hold becomes the exit code.
#include <gtest/gtest.h>

#include <string>

#include "dosbox_run.h"
#include "format/display.h"
#include "screen_compare.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

using format::EncodingChoice;
using format::ScreenMode;

// Pixel values that differ from row to row and from column to column,
// with single-pixel detail: a row written to the wrong interleaved bank,
// a plane written as another or a byte in the wrong place all show.
format::IndexedImage testPattern(int width, int height, int bitsPerPixel) {
  format::IndexedImage image(width, height);
  const unsigned mask = (1u << bitsPerPixel) - 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned stripes = static_cast<unsigned>(x / 8 + y / 4);   // runs for run-length data
      const unsigned detail = static_cast<unsigned>((x ^ (y * 7)) & 3);  // single pixels
      image.at(x, y) = static_cast<uint8_t>(((x < width / 2 ? stripes : stripes * 5 + detail) + y) & mask);
    }
  }
  return image;
}

// Colours every adapter can tell apart: for 16 colours, distinct colours of
// the EGA's 64 (components 0x00, 0x55, 0xAA, 0xFF), so that the EGA shows
// them unchanged; for 256, distinct after the DAC's 6 bits by far more than
// the comparison's tolerance.
format::Palette testPalette(int bitsPerPixel) {
  format::Palette palette{};
  if (bitsPerPixel <= 4) {
    constexpr uint8_t Level[] = {0x00, 0x55, 0xAA, 0xFF};
    for (unsigned i = 0; i < 16; ++i) palette[i] = {Level[i & 3], Level[(i >> 2) & 3], Level[(i + (i >> 2)) & 3]};
  } else {
    for (unsigned i = 0; i < 256; ++i)
      palette[i] = {static_cast<uint8_t>((9 * i) % 64 * 4), static_cast<uint8_t>(i / 4 * 4),
                    static_cast<uint8_t>(i / 64 * 85)};
  }
  return palette;
}

// A monochrome monitor has one colour for a lit pixel; DOSBox draws a lit
// Hercules graphics pixel in the MDA's normal-intensity grey, where the
// format library (like a white-phosphor monitor) says white.
constexpr format::Rgb DosboxHerculesLit = {0xAA, 0xAA, 0xAA};

format::RgbImage asDosboxShows(format::RgbImage screen, ScreenMode mode) {
  if (mode == ScreenMode::Hercules720x348x2) {
    for (format::Rgb& pixel : screen.pixels)
      if (pixel != format::Rgb{}) pixel = DosboxHerculesLit;
  }
  return screen;
}

struct ScreenCase {
  const char* name;
  const char* machine;
  const char* tail;  // the adapter switch, where probing cannot find the card
  int width, height, bitsPerPixel;
  EncodingChoice encoding;
  ScreenMode mode;
  const char* key;  // nullptr: no key, the hold ends by itself
  int exitCode;
};

class ViewerScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ViewerScreen, ShowsThePictureAndEndsWithTheKeysCode) {
  SKIP_WITHOUT_DOSBOX();
  const ScreenCase& c = GetParam();
  const ViewerFile file(testPattern(c.width, c.height, c.bitsPerPixel), c.bitsPerPixel, testPalette(c.bitsPerPixel),
                        c.encoding);
  const format::ScreenModeInfo& screen = format::screenModeInfo(c.mode);

  DosboxRun run;
  run.program = file.path();
  run.machine = c.machine;
  run.commandTail = c.tail;
  if (c.key) run.keys = {c.key};
  run.screenshot = ScreenSize{screen.width, screen.height};
  const DosboxOutcome outcome = runInDosbox(run);

  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, asDosboxShows(file.expectedScreen(c.mode), c.mode)));
  EXPECT_EQ(outcome.exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ViewerScreen,
    ::testing::Values(
        ScreenCase{"Vga16ColoursRaw", "vgaonly", "", 640, 480, 4, EncodingChoice::Raw, ScreenMode::Vga640x480x16,
                   "a", 'a'},
        ScreenCase{"Vga16ColoursRunLength", "vgaonly", "", 640, 480, 4, EncodingChoice::RunLength,
                   ScreenMode::Vga640x480x16, "Return", 13},
        ScreenCase{"Vga256ColoursRaw", "vgaonly", "", 320, 200, 8, EncodingChoice::Raw, ScreenMode::Vga320x200x256,
                   "z", 'z'},
        ScreenCase{"Vga256ColoursRunLength", "vgaonly", "", 320, 200, 8, EncodingChoice::RunLength,
                   ScreenMode::Vga320x200x256, "Escape", 27},
        ScreenCase{"Ega16Colours", "ega", "", 640, 350, 4, EncodingChoice::RunLength, ScreenMode::Ega640x350x16,
                   "b", 'b'},
        // DOSBox's cga and hercules machines answer the EGA memory probe:
        // the card is named by its switch.
        ScreenCase{"CgaTwoColours", "cga", "/CGA", 640, 200, 1, EncodingChoice::Raw, ScreenMode::Cga640x200x2, "c",
                   'c'},
        ScreenCase{"HerculesTwoColours", "hercules", "/HER", 720, 348, 1, EncodingChoice::RunLength,
                   ScreenMode::Hercules720x348x2, "h", 'h'},
        // Smaller than the screen, with plane lines and rows that end
        // inside a byte: the rest of the screen shows colour 0.
        ScreenCase{"Vga16ColoursOddSize", "vgaonly", "", 203, 97, 4, EncodingChoice::RunLength,
                   ScreenMode::Vga640x480x16, "o", 'o'},
        ScreenCase{"Vga256ColoursOddSize", "vgaonly", "", 201, 77, 8, EncodingChoice::Raw,
                   ScreenMode::Vga320x200x256, "p", 'p'},
        // A plain VGA has no 640x480 256-colour mode: the top left shows.
        ScreenCase{"Vga256ColoursLargerThanTheScreen", "vgaonly", "", 640, 480, 8, EncodingChoice::RunLength,
                   ScreenMode::Vga320x200x256, "q", 'q'},
        // One-bit pictures keep the adapter's default colours.
        ScreenCase{"VgaTwoColours", "vgaonly", "", 640, 480, 1, EncodingChoice::Raw, ScreenMode::Vga640x480x16,
                   "r", 'r'},
        ScreenCase{"EgaTwoColours", "ega", "", 640, 350, 1, EncodingChoice::RunLength, ScreenMode::Ega640x350x16,
                   "s", 's'},
        // Timed holds, on the real timer: one runs out by itself, one is
        // cut short by a key.
        ScreenCase{"TimedHoldRunsOut", "vgaonly", "/W3", 320, 200, 8, EncodingChoice::RunLength,
                   ScreenMode::Vga320x200x256, nullptr, 0},
        ScreenCase{"TimedHoldCutShortByAKey", "vgaonly", "/W30 /KEY", 640, 480, 4, EncodingChoice::Raw,
                   ScreenMode::Vga640x480x16, "k", 'k'}),
    [](const ::testing::TestParamInfo<ScreenCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace showpic::dosbox
