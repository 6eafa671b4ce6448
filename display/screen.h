// What a PC's display shows for a picture as stored: which graphics mode
// the viewer picks on each adapter, how the adapter turns palette entries
// into colours (6-bit DAC, the EGA's 64 colours, the two-colour default),
// how the mode clips the picture to its screen, and how a monitor
// stretches every mode to its 4:3 face.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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
};
const ScreenModeInfo& screenModeInfo(ScreenMode mode);

// The mode the viewer shows this picture in on that adapter (found by
// probing, no switches), or nothing when it refuses the picture: CGA and
// Hercules show only one-bit pictures, the EGA nothing deeper than 4 bits,
// and without a graphics adapter (mda, none) nothing shows at all. A
// plain VGA shows 256-colour pictures in 320x200; a Super VGA card uses
// its 640x480 mode for those larger than 320x200 (a VESA BIOS without
// that mode is a plain VGA). Throws std::invalid_argument for an unknown
// adapter name.
std::optional<ScreenMode> screenModeFor(std::string_view adapter, const PictureHeader& header);
std::optional<ScreenMode> screenModeFor(const Adapter& adapter, const PictureHeader& header);

// The EGA colour value (rgbRGB bits) the viewer sets for a palette entry:
// each component above 0x33 sets the secondary bit, above 0x77 the primary
// bit instead, above 0xBB both.
uint8_t egaColourFromRgb(Rgb colour);
// The colour the EGA displays for a 6-bit colour value (levels 0, 0x55,
// 0xAA, 0xFF from the primary and secondary bits).
Rgb rgbFromEgaColour(uint8_t egaColour);

// The VGA DAC keeps 6 bits a component: the viewer loads each 8-bit
// component shifted right by 2, and the screen shows the 6-bit value
// widened back to 8 bits the way the simulated PC renders it.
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

// The screen stretched vertically to a 4:3 picture of the same width, as a
// monitor shows every mode (nearest scan line, no smoothing): 640x350
// becomes 640x480, 320x200 becomes 320x240, 720x348 becomes 720x540.
RgbImage scaledToFourThree(const RgbImage& screen);
// The height of that 4:3 picture (at least one line).
int fourThreeHeight(int width);

}  // namespace showpic::display
