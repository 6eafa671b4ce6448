#include "make/target.h"

#include <array>
#include <charconv>

#include "display/screen.h"
#include "format/layout.h"
#include "format/picture.h"
#include "make/error.h"

namespace showpic::make {
namespace {

// Width over height of the monitor every mode fills.
constexpr double MonitorAspect = 4.0 / 3.0;

double pixelAspectOf(int width, int height) { return MonitorAspect * height / width; }

// The colours a pixel value shows in the mode: black and white in the
// two-colour modes, the EGA's 64 in its 640x350 mode, the DAC's in the
// VGA's.
ColourSpace coloursOf(display::ScreenMode mode) {
  switch (mode) {
    case display::ScreenMode::Cga640x200x2:
    case display::ScreenMode::Hercules720x348x2: return ColourSpace::Monochrome;
    case display::ScreenMode::Ega640x350x16: return ColourSpace::Ega;
    case display::ScreenMode::Vga640x480x16:
    case display::ScreenMode::Vga320x200x256:
    case display::ScreenMode::Svga640x480x256: break;
  }
  return ColourSpace::Dac;
}

// The picture that fills the mode's screen with every colour it shows.
Target filling(const char* name, display::ScreenMode mode) {
  const display::ScreenModeInfo& screen = display::screenModeInfo(mode);
  const int width = screen.width, height = screen.height;
  return {name, width, height, screen.bitsPerPixel, coloursOf(mode), pixelAspectOf(width, height)};
}

const std::array<Target, 6>& table() {
  using display::ScreenMode;
  static const std::array<Target, 6> targets = {
      filling("vga256", ScreenMode::Vga320x200x256), filling("svga256", ScreenMode::Svga640x480x256),
      filling("vga16", ScreenMode::Vga640x480x16),   filling("ega16", ScreenMode::Ega640x350x16),
      filling("cga", ScreenMode::Cga640x200x2),      filling("hercules", ScreenMode::Hercules720x348x2),
  };
  return targets;
}

}  // namespace

std::span<const Target> namedTargets() { return table(); }

std::optional<Target> findTarget(std::string_view name) {
  for (const Target& t : table())
    if (t.name == name) return t;
  return std::nullopt;
}

Target customTarget(int width, int height, int bitsPerPixel) {
  format::PictureHeader header;
  header.width = width;
  header.height = height;
  header.bitsPerPixel = bitsPerPixel;
  header.encoding = layout::EncodingRaw;
  try {
    if (format::isValidBitsPerPixel(bitsPerPixel))
      header.bytesPerLine = format::minimumBytesPerLine(width, bitsPerPixel);
    format::validatePictureFields(header);
  } catch (const format::FormatError& e) {
    throw Error("a picture of " + std::to_string(width) + "x" + std::to_string(height) + " at " +
                std::to_string(bitsPerPixel) + " bits per pixel cannot be stored: " + e.what());
  }

  Target t{std::to_string(width) + "x" + std::to_string(height),           width, height, bitsPerPixel,
           bitsPerPixel == 1 ? ColourSpace::Monochrome : ColourSpace::Dac, 1.0};
  // The mode the viewer will show the picture in: 256-colour pictures up
  // to 320x200 always go to the 320x200 mode; the others are matched by
  // their exact size and a depth the mode shows (the EGA's mode also shows
  // fewer bits). The first match wins, so 640x480 stays square.
  for (const Target& m : table()) {
    const bool depth =
        bitsPerPixel == m.bitsPerPixel || (m.colours == ColourSpace::Ega && bitsPerPixel < m.bitsPerPixel);
    const bool size = m.bitsPerPixel == layout::BytePerPixelBits ? width <= m.width && height <= m.height
                                                                 : width == m.width && height == m.height;
    if (!depth || !size) continue;
    t.pixelAspect = m.pixelAspect;
    if (m.colours == ColourSpace::Ega && bitsPerPixel > 1) t.colours = ColourSpace::Ega;
    break;
  }
  return t;
}

std::pair<int, int> parseSize(std::string_view text) {
  const auto bad = [&] {
    return Error("size '" + std::string(text) + "' is not of the form WIDTHxHEIGHT, e.g. 640x480");
  };
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) throw bad();
  const auto number = [&](std::string_view part) {
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || end != part.data() + part.size()) throw bad();
    if (ec == std::errc::result_out_of_range)
      throw Error("size '" + std::string(text) + "' is too large: pictures are from 1 to " +
                  std::to_string(layout::MaxPictureDimension) + " pixels each way");
    if (ec != std::errc()) throw bad();
    return value;
  };
  return {number(text.substr(0, x)), number(text.substr(x + 1))};
}

}  // namespace showpic::make
