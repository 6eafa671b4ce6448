// What a PC's display shows for a picture as stored: which graphics mode
// the viewer picks on each adapter, how the adapter turns palette entries
// into colours (6-bit DAC, the EGA's 64 colours, the two-colour default),
// how the mode clips the picture to its screen, and how a monitor
// stretches every mode to its 4:3 face.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "display/adapters.h"
#include "format/picture.h"

namespace showpic::display {

using format::Palette;
using format::PictureHeader;
using format::Rgb;
using format::RgbImage;

enum class ScreenMode {
  Cga640x200x2,       // BIOS mode 6, two colours
  Hercules720x348x2,  // Hercules graphics, two colours
  Ega640x350x16,      // BIOS mode 0x10, 16 of the EGA's 64 colours
  Vga640x480x16,      // BIOS mode 0x12, 16 DAC colours
  Vga320x200x256,     // BIOS mode 0x13
  Svga640x480x256,    // a Super VGA chip's or VESA's 640x480 256-colour mode
};

struct ScreenModeInfo {
  ScreenMode mode;
  std::string_view name;  // e.g. "640x480x16"
  int width;
  int height;
  int bitsPerPixel;  // of a picture that uses every colour the mode shows
};
const ScreenModeInfo& screenModeInfo(ScreenMode mode);

// The mode the viewer shows this picture in on that adapter (found by
// probing, no switches), or nothing when it refuses the picture: CGA and
// Hercules show only one-bit pictures, the EGA nothing deeper than 4 bits,
// and without a graphics adapter (mda, none) nothing shows at all. A
// plain VGA shows 256-colour pictures in 320x200; a Super VGA card uses
// its 640x480 mode for those larger than 320x200 (a VESA BIOS without
// that mode is a plain VGA). Throws UnknownAdapter for an unknown adapter
// name.
std::optional<ScreenMode> screenModeFor(std::string_view adapter, const PictureHeader& header);
std::optional<ScreenMode> screenModeFor(const Adapter& adapter, const PictureHeader& header);

// How the screen of the mode the viewer picks shows a picture, which it
// always draws from the screen's top-left corner.
enum class Showing {
  Whole,        // the picture fills the screen exactly
  TopLines,     // as wide as the screen, in its top lines (a 640x200 picture on 640x480)
  Corner,       // all of it, narrower than the screen, in its top-left corner
  TopLeftPart,  // wider and taller than the screen: only its top-left part (640x480 on 320x200)
  CutAtRight,   // wider only: its left part (720x348 on 640 columns)
  CutAtBottom,  // taller only: its top lines (640x480 on 640x350)
};

struct PictureOnScreen {
  ScreenMode mode;
  Showing showing;
  int columns, lines;  // of the picture, on the screen
  // The picture fills the screen of another mode exactly (one of 640x200,
  // 640x350, 720x348, made for that mode's pixel shape), so on this
  // screen, whose pixels are another shape, it looks squashed.
  bool squashed;
};

// How the adapter shows the picture; nothing when the viewer refuses it
// there (screenModeFor). Every place that tells a user what a card shows
// (info, the page's facts, make's warning) asks this.
std::optional<PictureOnScreen> pictureOnScreen(const Adapter& adapter, const PictureHeader& header);
// True when the adapter shows all of the picture as it was made: none of
// it cut, and filling the screen or in its top lines or top-left corner
// without being squashed (page's machine for a picture is the oldest
// whose card does).
bool showsWhole(const Adapter& adapter, const PictureHeader& header);
// "whole", "top-lines", "corner", "top-left-part" or "clipped" (info --json).
std::string_view showingName(Showing showing);
// For people: "whole", "in the top 200 lines, squashed", "in the top-left
// 320x200", "its top-left 320x200 only", "cut to its left 640 columns",
// "cut to its top 350 lines".
std::string describeShowing(const PictureOnScreen& shown);

// Empty when some adapter shows all of the picture (whole, or in part of
// its screen); else how each mode that shows it cuts it, e.g. "on
// 320x200x256 its top-left 320x200 only; on 640x480x256 its top-left
// 640x480 only", for make's warning.
std::string cutOnEveryAdapter(const PictureHeader& header);

// The EGA colour value (rgbRGB bits) the viewer sets for a palette entry:
// each component above 0x33 sets the secondary bit, above 0x77 the primary
// bit instead, above 0xBB both.
uint8_t egaColourFromRgb(Rgb colour);
// The colour the EGA displays for a 6-bit colour value (levels 0, 0x55,
// 0xAA, 0xFF from the primary and secondary bits).
Rgb rgbFromEgaColour(uint8_t egaColour);

// The VGA DAC keeps 6 bits a component: the viewer loads each 8-bit
// component shifted right by the DacDroppedBits it has no room for, and
// the screen shows the 6-bit value widened back to 8 bits the way the
// simulated PC renders it.
inline constexpr unsigned DacDroppedBits = 2;
uint8_t dacComponent(uint8_t component);
uint8_t widenDacComponent(uint8_t sixBits);
Rgb shownThroughDac(Rgb colour);

// The colour a pixel value of the picture shows as in this mode.
Rgb shownColour(ScreenMode mode, const PictureHeader& header, const Palette& palette, uint8_t value);

// The whole screen of `mode` after the viewer has drawn the picture: the
// stored lines clipped to the screen's width, the top rows clipped to its
// height, the rest of the screen in the colour of pixel value 0. Throws
// FormatError when the data ends before the rows that are shown.
RgbImage asShown(const PictureHeader& header, const Palette& palette, std::span<const uint8_t> data, ScreenMode mode);
// The same on that adapter, which may draw fewer rows (rowsDrawn).
RgbImage asShown(const PictureHeader& header, const Palette& palette, std::span<const uint8_t> data,
                 const Adapter& adapter, ScreenMode mode);

// The rows of the mode's screen the viewer draws on that adapter: all,
// or on a VESA BIOS whose mode information gives fewer lines, those (the
// viewer draws no row past the lines it is told of).
int rowsDrawn(const Adapter& adapter, ScreenMode mode);

// The screen stretched vertically to a 4:3 picture of the same width, as a
// monitor shows every mode (nearest scan line, no smoothing): 640x350
// becomes 640x480, 320x200 becomes 320x240, 720x348 becomes 720x540.
RgbImage scaledToFourThree(const RgbImage& screen);
// The height of that 4:3 picture (at least one line).
int fourThreeHeight(int width);

}  // namespace showpic::display
