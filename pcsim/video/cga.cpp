#include "pcsim/video/cga.h"

#include "pcsim/video/colour.h"
#include "pcsim/video/events.h"
#include "pcsim/video/font.h"
#include "pcsim/video/text_cells.h"

namespace pcsim::video {

namespace {

constexpr uint32_t MemoryBase = 0xB8000, MemoryEnd = 0xC0000;
constexpr size_t MemoryBytes = 16 * 1024;
constexpr uint32_t OddBank = 0x2000;  // graphics rows with odd row scan
// The CGA's 14.318 MHz dot clock; a character is 8 dots in the 80-column
// text mode and 16 (twice 8 at half the clock) in the other modes.
constexpr double DotClockHz = 14.318e6;

}  // namespace

CgaCard::CgaCard() : memory_(MemoryBytes, 0) {}

void CgaCard::attach(MachineServices& machine) {
  machine_ = &machine;
  bios_.powerOn();
}

void CgaCard::loadModeRegisters(const std::array<uint8_t, 12>& crtc, uint8_t modeControl, uint8_t colourSelect) {
  crtc_.load(crtc);
  modeControl_ = modeControl;
  colourSelect_ = colourSelect;
}

bool CgaCard::ownsPort(uint16_t p) const { return p >= 0x3D0 && p <= 0x3DF; }

uint8_t CgaCard::in8(uint16_t p) {
  if (Mc6845::inPortBlock(p, CrtcPorts)) return crtc_.portRead(p);
  if (p == StatusPort) {
    const RasterTiming t = timing();
    const double now = machine_->seconds();
    constexpr uint8_t UnusedBits = 0xF0, DisplayInactive = 0x01, VerticalSync = 0x08;
    return static_cast<uint8_t>(UnusedBits | (t.blanking(now) ? DisplayInactive : 0) |
                                (t.inVerticalSync(now) ? VerticalSync : 0));
  }
  return 0xFF;  // mode control and colour select are write-only
}

void CgaCard::out8(uint16_t p, uint8_t value) {
  if (Mc6845::inPortBlock(p, CrtcPorts)) {
    crtc_.portWrite(*machine_, p, value);
  } else if (p == ModeControlPort) {
    logPortWrite(*machine_, p, value, "CGA mode control");
    modeControl_ = value;
  } else if (p == ColourSelectPort) {
    logPortWrite(*machine_, p, value, "CGA colour select");
    colourSelect_ = value;
  }
}

bool CgaCard::readVideo(uint32_t linear, uint8_t& value) {
  if (linear < MemoryBase || linear >= MemoryEnd) return false;
  value = memory_[(linear - MemoryBase) % MemoryBytes];
  return true;
}

bool CgaCard::writeVideo(uint32_t linear, uint8_t value) {
  if (linear < MemoryBase || linear >= MemoryEnd) return false;
  memory_[(linear - MemoryBase) % MemoryBytes] = value;
  return true;
}

RasterTiming CgaCard::timing() const { return crtc_.timing(DotClockHz, (modeControl_ & HighResText) ? 8 : 16); }

Image CgaCard::render() const {
  const bool text = inTextMode();
  const int charWidth = text ? 8 : ((modeControl_ & HighResGraphics) ? 16 : 8);
  const int width = crtc_.reg(Mc6845::HorizontalDisplayed) * charWidth;
  const int height = crtc_.reg(Mc6845::VerticalDisplayed) * crtc_.scanLinesPerRow();
  Image image = Image(width, height);
  if (!(modeControl_ & VideoEnable)) return image;
  if (text) renderText(image);
  else renderGraphics(image);
  return image;
}

void CgaCard::renderText(Image& image) const {
  const Font& font = builtinFont(8);
  const int columns = crtc_.reg(Mc6845::HorizontalDisplayed), rows = crtc_.reg(Mc6845::VerticalDisplayed);
  const int cellHeight = crtc_.scanLinesPerRow();
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const size_t at = (static_cast<size_t>(crtc_.startAddress() + row * columns + column) * 2) % MemoryBytes;
      const uint8_t character = memory_[at], attribute = memory_[at + 1];
      const uint8_t background = (modeControl_ & BlinkEnable) ? ((attribute >> 4) & 0x07) : (attribute >> 4);
      paintCell(
          image, Cell{column * 8, row * cellHeight, 8, cellHeight},
          [&](int y) { return y < font.height ? font.row(character, y) : uint8_t{0}; }, cgaColour(attribute & 0x0F),
          cgaColour(background));
    }
}

void CgaCard::renderGraphics(Image& image) const {
  const int charsPerRow = crtc_.reg(Mc6845::HorizontalDisplayed);
  const int scans = crtc_.scanLinesPerRow();
  const bool highRes = modeControl_ & HighResGraphics;
  // 640 dots: one bit a pixel, the foreground is the colour select's low
  // nibble on black. 320 dots: two bits a pixel, colour 0 is that nibble
  // and 1..3 come from palette 0 (green, red, brown) or 1 (cyan, magenta,
  // white), bright when bit 4 is set.
  constexpr uint8_t PaletteOne = 0x20, BrightPalette = 0x10;
  const uint8_t nibble = colourSelect_ & 0x0F;
  const uint8_t bright = (colourSelect_ & BrightPalette) ? 0x08 : 0x00;
  const int odd = (colourSelect_ & PaletteOne) ? 1 : 0;  // palette 1 adds blue to each colour
  for (int y = 0; y < image.height; ++y) {
    const int row = y / scans, scan = y % scans;
    const uint32_t rowAddress = static_cast<uint32_t>((crtc_.startAddress() + row * charsPerRow) * 2) +
                                static_cast<uint32_t>(scan & 1) * OddBank;
    for (int x = 0; x < image.width; ++x) {
      Rgb colour;
      if (highRes) {
        const uint8_t b = memory_[(rowAddress + static_cast<uint32_t>(x / 8)) % MemoryBytes];
        colour = (b & (0x80 >> (x % 8))) ? cgaColour(nibble) : Rgb{};
      } else {
        const uint8_t b = memory_[(rowAddress + static_cast<uint32_t>(x / 4)) % MemoryBytes];
        const int v = (b >> (6 - 2 * (x % 4))) & 3;
        colour = v == 0 ? cgaColour(nibble) : cgaColour(static_cast<uint8_t>(2 * v + odd + bright));
      }
      image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
    }
  }
}

}  // namespace pcsim::video
