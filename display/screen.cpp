#include "display/screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "format/codec.h"

namespace showpic::display {

namespace L = layout;
using format::IndexedImage;

namespace {

constexpr std::array<ScreenModeInfo, 6> Modes{{
    {ScreenMode::Cga640x200x2, "640x200x2", 640, 200, 1},
    {ScreenMode::Hercules720x348x2, "720x348x2", 720, 348, 1},
    {ScreenMode::Ega640x350x16, "640x350x16", 640, 350, 4},
    {ScreenMode::Vga640x480x16, "640x480x16", 640, 480, 4},
    {ScreenMode::Vga320x200x256, "320x200x256", 320, 200, 8},
    {ScreenMode::Svga640x480x256, "640x480x256", 640, 480, 8},
}};

// The mode-13h screen; 256-colour pictures that fit it need no Super VGA.
constexpr int Vga256Width = 320;
constexpr int Vga256Height = 200;

// EGA colour bits: primary (two thirds) and secondary (one third) intensity.
constexpr uint8_t EgaRedPrimary = 0x04, EgaGreenPrimary = 0x02, EgaBluePrimary = 0x01;
constexpr uint8_t EgaRedSecondary = 0x20, EgaGreenSecondary = 0x10, EgaBlueSecondary = 0x08;
constexpr uint8_t EgaSecondaryAbove = 0x33, EgaPrimaryAbove = 0x77, EgaBothAbove = 0xBB;
constexpr uint8_t EgaLevelStep = 0x55;

constexpr unsigned DacWidenShift = 4;  // top bits repeated into the low two
constexpr uint8_t TwoColourOn = 0xFF;  // a set pixel of a one-bit picture: white

uint8_t egaBits(uint8_t component, uint8_t primary, uint8_t secondary) {
  if (component > EgaBothAbove) return static_cast<uint8_t>(primary | secondary);
  if (component > EgaPrimaryAbove) return primary;
  if (component > EgaSecondaryAbove) return secondary;
  return 0;
}

uint8_t egaLevel(uint8_t colour, uint8_t primary, uint8_t secondary) {
  int level = ((colour & primary) ? 2 : 0) + ((colour & secondary) ? 1 : 0);
  return static_cast<uint8_t>(level * EgaLevelStep);
}

}  // namespace

const ScreenModeInfo& screenModeInfo(ScreenMode mode) {
  return *std::find_if(Modes.begin(), Modes.end(), [&](const ScreenModeInfo& m) { return m.mode == mode; });
}

std::optional<ScreenMode> screenModeFor(std::string_view name, const PictureHeader& h) {
  const Adapter* adapter = findAdapter(name);
  if (!adapter) throw UnknownAdapter("unknown adapter \"" + std::string(name) + "\"");
  return screenModeFor(*adapter, h);
}

std::optional<ScreenMode> screenModeFor(const Adapter& adapter, const PictureHeader& h) {
  bool oneBit = h.bitsPerPixel == L::OneBitPerPixel;
  bool sixteenColours = h.bitsPerPixel <= L::MaxPlanarBitsPerPixel;
  bool largerThanVga256 = h.width > Vga256Width || h.height > Vga256Height;
  switch (adapter.family) {
    case Family::None:
    case Family::Monochrome: return std::nullopt;
    case Family::Cga: return oneBit ? std::optional(ScreenMode::Cga640x200x2) : std::nullopt;
    case Family::Hercules: return oneBit ? std::optional(ScreenMode::Hercules720x348x2) : std::nullopt;
    case Family::Ega: return sixteenColours ? std::optional(ScreenMode::Ega640x350x16) : std::nullopt;
    case Family::Vga: return sixteenColours ? ScreenMode::Vga640x480x16 : ScreenMode::Vga320x200x256;
    case Family::SuperVga: break;
  }
  if (sixteenColours) return ScreenMode::Vga640x480x16;
  return largerThanVga256 && hasSuperVgaMode(adapter) ? ScreenMode::Svga640x480x256 : ScreenMode::Vga320x200x256;
}

namespace {

// The picture is exactly the screen of a mode the viewer shows it in on
// some adapter: it was made for that screen's pixel shape.
bool fillsAModeOfItsOwn(const PictureHeader& h) {
  for (const Adapter& adapter : adapters()) {
    const std::optional<ScreenMode> mode = screenModeFor(adapter, h);
    if (!mode) continue;
    const ScreenModeInfo& screen = screenModeInfo(*mode);
    if (screen.width == h.width && screen.height == h.height) return true;
  }
  return false;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::optional<PictureOnScreen> pictureOnScreen(const Adapter& adapter, const PictureHeader& h) {
  const std::optional<ScreenMode> mode = screenModeFor(adapter, h);
  if (!mode) return std::nullopt;
  const ScreenModeInfo& screen = screenModeInfo(*mode);
  const int rows = rowsDrawn(adapter, *mode);
  PictureOnScreen shown{*mode, Showing::Whole, std::min(h.width, screen.width), std::min(h.height, rows), false};
  const bool wider = h.width > screen.width, taller = h.height > rows;
  if (wider && taller) shown.showing = Showing::TopLeftPart;
  else if (wider) shown.showing = Showing::CutAtRight;
  else if (taller) shown.showing = Showing::CutAtBottom;
  else if (h.width < screen.width) shown.showing = Showing::Corner;
  else if (h.height < screen.height) shown.showing = Showing::TopLines;
  shown.squashed = (shown.showing == Showing::TopLines || shown.showing == Showing::Corner) && fillsAModeOfItsOwn(h);
  return shown;
}

namespace {

bool cut(Showing showing) {
  return showing == Showing::TopLeftPart || showing == Showing::CutAtRight || showing == Showing::CutAtBottom;
}

}  // namespace

bool showsWhole(const Adapter& adapter, const PictureHeader& h) {
  const std::optional<PictureOnScreen> shown = pictureOnScreen(adapter, h);
  return shown && !cut(shown->showing) && !shown->squashed;
}

std::string_view showingName(Showing showing) {
  switch (showing) {
    case Showing::Whole: return "whole";
    case Showing::TopLines: return "top-lines";
    case Showing::Corner: return "corner";
    case Showing::TopLeftPart: return "top-left-part";
    case Showing::CutAtRight:
    case Showing::CutAtBottom: return "clipped";
  }
  return "";
}

std::string describeShowing(const PictureOnScreen& shown) {
  const std::string squashed = shown.squashed ? ", squashed" : "";
  switch (shown.showing) {
    case Showing::Whole: return "whole";
    case Showing::TopLines: return "in the top " + std::to_string(shown.lines) + " lines" + squashed;
    case Showing::Corner: return "in the top-left " + sizeText(shown.columns, shown.lines) + squashed;
    case Showing::TopLeftPart: return "its top-left " + sizeText(shown.columns, shown.lines) + " only";
    case Showing::CutAtRight: return "cut to its left " + std::to_string(shown.columns) + " columns";
    case Showing::CutAtBottom: return "cut to its top " + std::to_string(shown.lines) + " lines";
  }
  return "";
}

std::string cutOnEveryAdapter(const PictureHeader& h) {
  std::vector<ScreenMode> modes;
  std::string cuts;
  for (const Adapter& adapter : adapters()) {
    const std::optional<PictureOnScreen> shown = pictureOnScreen(adapter, h);
    if (!shown) continue;
    if (!cut(shown->showing)) return "";
    if (std::find(modes.begin(), modes.end(), shown->mode) != modes.end()) continue;
    cuts += std::string(modes.empty() ? "" : "; ") + "on " + std::string(screenModeInfo(shown->mode).name) + " " +
            describeShowing(*shown);
    modes.push_back(shown->mode);
  }
  return cuts;
}

uint8_t egaColourFromRgb(Rgb c) {
  return static_cast<uint8_t>(egaBits(c.r, EgaRedPrimary, EgaRedSecondary) |
                              egaBits(c.g, EgaGreenPrimary, EgaGreenSecondary) |
                              egaBits(c.b, EgaBluePrimary, EgaBlueSecondary));
}

Rgb rgbFromEgaColour(uint8_t colour) {
  return {egaLevel(colour, EgaRedPrimary, EgaRedSecondary), egaLevel(colour, EgaGreenPrimary, EgaGreenSecondary),
          egaLevel(colour, EgaBluePrimary, EgaBlueSecondary)};
}

uint8_t dacComponent(uint8_t component) { return static_cast<uint8_t>(component >> DacDroppedBits); }

uint8_t widenDacComponent(uint8_t six) {
  return static_cast<uint8_t>((six << DacDroppedBits) | (six >> DacWidenShift));
}

Rgb shownThroughDac(Rgb c) {
  return {widenDacComponent(dacComponent(c.r)), widenDacComponent(dacComponent(c.g)),
          widenDacComponent(dacComponent(c.b))};
}

Rgb shownColour(ScreenMode mode, const PictureHeader& h, const Palette& palette, uint8_t value) {
  // One-bit pictures keep the adapter's default colours: the set bits show
  // as white (pixel value 15 in the 16-colour modes), the clear bits black.
  if (h.bitsPerPixel == L::OneBitPerPixel || mode == ScreenMode::Cga640x200x2 || mode == ScreenMode::Hercules720x348x2)
    return value ? Rgb{TwoColourOn, TwoColourOn, TwoColourOn} : Rgb{};
  if (mode == ScreenMode::Ega640x350x16) return rgbFromEgaColour(egaColourFromRgb(palette[value]));
  return shownThroughDac(palette[value]);
}

namespace {

RgbImage drawn(const PictureHeader& h, const Palette& palette, std::span<const uint8_t> data, ScreenMode mode,
               int rows) {
  const ScreenModeInfo& screen = screenModeInfo(mode);
  format::validatePictureFields(h);
  int rowsShown = std::min(h.height, rows);
  PictureHeader shownPart = h;
  shownPart.height = rowsShown;  // rows below the screen are never read
  IndexedImage lines = format::decodePicture(shownPart, data, format::Extent::StoredLines);

  RgbImage out(screen.width, screen.height, shownColour(mode, h, palette, 0));
  int columns = std::min(lines.width, screen.width);
  for (int y = 0; y < rowsShown; ++y)
    for (int x = 0; x < columns; ++x) out.at(x, y) = shownColour(mode, h, palette, lines.at(x, y));
  return out;
}

}  // namespace

RgbImage asShown(const PictureHeader& h, const Palette& palette, std::span<const uint8_t> data, ScreenMode mode) {
  return drawn(h, palette, data, mode, screenModeInfo(mode).height);
}

RgbImage asShown(const PictureHeader& h, const Palette& palette, std::span<const uint8_t> data, const Adapter& adapter,
                 ScreenMode mode) {
  return drawn(h, palette, data, mode, rowsDrawn(adapter, mode));
}

int rowsDrawn(const Adapter& adapter, ScreenMode mode) {
  const int height = screenModeInfo(mode).height;
  const uint16_t reported = adapter.vesa.reportedLines;
  const bool vesaMode = adapter.chip == SuperVgaChip::Vesa && mode == ScreenMode::Svga640x480x256;
  return vesaMode && reported != 0 ? std::min<int>(reported, height) : height;
}

// A screen a dot or two wide keeps one line.
int fourThreeHeight(int width) { return std::max(1, width * 3 / 4); }

RgbImage scaledToFourThree(const RgbImage& screen) {
  RgbImage out(screen.width, fourThreeHeight(screen.width));
  if (screen.height == 0) return out;
  for (int y = 0; y < out.height; ++y) {
    const int source = static_cast<int>(static_cast<long long>(y) * screen.height / out.height);
    std::copy_n(&screen.pixels[static_cast<size_t>(source) * screen.width], screen.width,
                &out.pixels[static_cast<size_t>(y) * out.width]);
  }
  return out;
}

}  // namespace showpic::display
