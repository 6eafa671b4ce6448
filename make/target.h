// The displays a picture can be made for: the named targets, one per
// display mode the viewer knows, and custom sizes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace showpic::make {

// Which colours a pixel value can show.
enum class ColourSpace {
  Monochrome,  // the adapter's own black and white; the palette is not used
  Dac,         // VGA colour registers: any colour, 6 bits a component
  Ega,         // the EGA's 64 colours: 4 levels a component
};

struct Target {
  std::string name;  // the named target, or "WxH" for a custom size
  int width = 0;
  int height = 0;
  int bitsPerPixel = 8;
  ColourSpace colours = ColourSpace::Dac;
  // Width of one pixel over its height as it appears on the screen of a
  // 4:3 monitor that the mode fills; 1 for square pixels.
  double pixelAspect = 1.0;

  int maxColours() const { return 1 << bitsPerPixel; }
};

// The named targets in the order --help lists them; the first is the default.
std::span<const Target> namedTargets();

// The named target, or nothing for an unknown name.
std::optional<Target> findTarget(std::string_view name);

// A custom size: any width and height from 1 to 32,767 and 1, 2, 3, 4 or 8
// bits a pixel, whose rows stay within the viewer's row limit. It gets the
// pixel shape of the mode the viewer shows it in where that is certain: a
// 256-colour picture up to 320x200 that of 320x200; a picture of exactly
// 640x350, 640x200 or 720x348 at a depth that mode shows, that mode's (and
// at 640x350 with 4 to 16 colours the EGA's colours); any other is taken to
// have square pixels. Throws Error for what the file format cannot hold.
Target customTarget(int width, int height, int bitsPerPixel);

// Parses "WxH" (an ASCII x or X between the two numbers).
// Throws Error with a message that names the text.
std::pair<int, int> parseSize(std::string_view text);

}  // namespace showpic::make
