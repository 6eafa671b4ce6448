// What the CRT controller, sequencer and attribute controller make of the
// planes: the raster timing (for the status register's retrace bits) and
// the rendered screen in text and graphics modes.
#include "pcsim/video/planar.h"

#include "pcsim/video/font.h"
#include "pcsim/video/text_cells.h"

namespace pcsim::video {

double PlanarCard::dotClockHz(int select) const {
  constexpr double Vga[2] = {25.175e6, 28.322e6}, Ega[2] = {14.318e6, 16.257e6};
  return (isVga() ? Vga : Ega)[select & 1];
}

struct PlanarCard::Screen {
  bool text = true;
  int chars = 0;                  // character clocks of a displayed line
  int charDots = 8;               // 8 or 9
  int lines = 0;                  // displayed scan lines
  int doubleScan = 1;             // 2 when every row scan is sent twice
  int scanPerRow = 1;             // row scans per character row
  bool rowScanAddresses = false;  // the CGA/Hercules interleave makes row scans differ
  uint32_t start = 0;
  uint32_t rowAdvance = 0;  // address counter steps from one character row to the next
  int lineCompare = 0;
  bool pel8 = false;

  int logicalLines() const { return lines / doubleScan; }
  int width() const { return chars * (text ? charDots : (pel8 ? 4 : 8)); }
  int height() const {
    if (text) return logicalLines() / scanPerRow * scanPerRow;
    return rowScanAddresses ? logicalLines() : logicalLines() / scanPerRow;
  }
};

namespace {
int overflowBits(uint8_t overflow, int bit8, int bit9, bool vga) {
  int v = ((overflow >> bit8) & 1) << 8;
  if (vga) v |= ((overflow >> bit9) & 1) << 9;
  return v;
}
}  // namespace

RasterTiming PlanarCard::timing() const {
  const bool vga = isVga();
  const uint8_t ov = crtc_[crtc::Overflow];
  const int charDots = (seq_[seq::ClockingMode] & seq::EightDotChars) ? 8 : 9;
  RasterTiming t;
  t.dotClockHz = dotClockHz((misc_ >> 2) & 0x03) / ((seq_[seq::ClockingMode] & seq::HalfDotClock) ? 2 : 1);
  t.dotsPerLine = (crtc_[crtc::HorizontalTotal] + (vga ? 5 : 2)) * charDots;
  t.displayDots = (crtc_[crtc::HorizontalDisplayEnd] + 1) * charDots;
  t.hsyncStartDot = crtc_[crtc::HorizontalRetraceStart] * charDots;
  t.hsyncDots = ((crtc_[crtc::HorizontalRetraceEnd] - crtc_[crtc::HorizontalRetraceStart]) & 0x1F) * charDots;
  t.linesPerFrame = (crtc_[crtc::VerticalTotal] | overflowBits(ov, 0, 5, vga)) + (vga ? 2 : 1);
  t.displayLines = (crtc_[crtc::VerticalDisplayEnd] | overflowBits(ov, 1, 6, vga)) + 1;
  t.vsyncStartLine = crtc_[crtc::VerticalRetraceStart] | overflowBits(ov, 2, 7, vga);
  const int length = ((crtc_[crtc::VerticalRetraceEnd] & 0x0F) - (t.vsyncStartLine & 0x0F)) & 0x0F;
  t.vsyncLines = length ? length : 16;
  return t;
}

// --------------------------------------------------------------- render

PlanarCard::Screen PlanarCard::screen() const {
  const bool vga = isVga();
  const uint8_t ov = crtc_[crtc::Overflow];
  Screen s;
  s.text = inTextMode();
  s.chars = crtc_[crtc::HorizontalDisplayEnd] + 1;
  s.charDots = (seq_[seq::ClockingMode] & seq::EightDotChars) ? 8 : 9;
  s.lines = (crtc_[crtc::VerticalDisplayEnd] | overflowBits(ov, 1, 6, vga)) + 1;
  s.doubleScan = (vga && (crtc_[crtc::MaxScanLine] & crtc::DoubleScan)) ? 2 : 1;
  s.scanPerRow = (crtc_[crtc::MaxScanLine] & 0x1F) + 1;
  s.rowScanAddresses = (crtc_[crtc::ModeControl] & (crtc::NoCgaInterleave | crtc::NoHerculesInterleave)) !=
                       (crtc::NoCgaInterleave | crtc::NoHerculesInterleave);
  s.start = static_cast<uint32_t>((crtc_[crtc::StartHigh] << 8) | crtc_[crtc::StartLow]);
  s.rowAdvance = crtc_[crtc::Offset] * 2u;
  constexpr uint8_t LineCompareBit9 = 0x40;
  s.lineCompare = crtc_[crtc::LineCompare] | (((ov >> 4) & 1) << 8) |
                  ((vga && (crtc_[crtc::MaxScanLine] & LineCompareBit9)) ? 0x200 : 0);
  s.pel8 = vga && (attr_[attr::ModeControl] & attr::PelWidth8);
  return s;
}

uint32_t PlanarCard::displayAddress(uint32_t counter, int rowScan) const {
  const uint8_t mode = crtc_[crtc::ModeControl];
  uint32_t a;
  if (isVga() && (crtc_[crtc::Underline] & crtc::DoubleWord)) {
    a = (counter << 2) | ((counter >> 14) & 3);
  } else if (!(mode & crtc::ByteMode)) {
    a = (counter << 1) | ((counter >> ((mode & crtc::WrapBit15) ? 15 : 13)) & 1);
  } else {
    a = counter;
  }
  constexpr uint32_t Bit13 = 0x2000, Bit14 = 0x4000;
  if (!(mode & crtc::NoCgaInterleave)) a = (a & ~Bit13) | ((rowScan & 1u) << 13);
  if (!(mode & crtc::NoHerculesInterleave)) a = (a & ~Bit14) | ((rowScan & 2u) << 13);
  return a & planeMask_;
}

uint8_t PlanarCard::attributeOutput(uint8_t pixel) const {
  uint8_t v = attr_[pixel & 0x0F] & 0x3F;
  if (!isVga()) return v;
  const uint8_t select = attr_[attr::ColourSelect];
  if (attr_[attr::ModeControl] & attr::P54Select) v = static_cast<uint8_t>((v & 0x0F) | ((select & 0x03) << 4));
  return static_cast<uint8_t>(v | ((select & 0x0C) << 4));
}

Image PlanarCard::render() const {
  const Screen s = screen();
  Image image = Image(s.width(), s.height());
  const bool screenOff = isVga() && (seq_[seq::ClockingMode] & seq::ScreenOff);
  if (screenOff || !paletteSource_) return image;  // the display shows only the (black) border
  if (s.text) renderText(image, s);
  else renderGraphics(image, s);
  return image;
}

void PlanarCard::renderText(Image& image, const Screen& s) const {
  const uint8_t mode = attr_[attr::ModeControl];
  const uint8_t maps = seq_[seq::CharacterMapSelect];
  // Character map A (attribute bit 3 set) and B; on the VGA each map is
  // chosen by three bits and the odd maps sit 8 KB above the even ones.
  auto mapBase = [&](bool a) -> uint32_t {
    int n = a ? ((maps >> 2) & 3) : (maps & 3);
    if (isVga()) n |= a ? ((maps >> 3) & 4) : ((maps >> 2) & 4);
    return static_cast<uint32_t>((n & 3) * 0x4000 + (n >> 2) * 0x2000);
  };
  const int rows = s.logicalLines() / s.scanPerRow;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < s.chars; ++column) {
      const uint32_t address = displayAddress(s.start + row * s.rowAdvance + column, 0);
      const uint8_t character = plane(address, 0);
      const uint8_t attribute = plane(address, 1);
      const uint32_t glyph = mapBase(attribute & 0x08) + character * FontBytesPerChar;
      const uint8_t background = (mode & attr::Blink) ? ((attribute >> 4) & 0x07) : (attribute >> 4);
      Cell cell{column * s.charDots, row * s.scanPerRow, s.charDots, s.scanPerRow,
                (mode & attr::LineGraphics) && extendsToNinthColumn(character)};
      paintCell(
          image, cell, [&](int y) { return plane(glyph + static_cast<uint32_t>(y), 2); },
          outputColour(attributeOutput(attribute & 0x0F)), outputColour(attributeOutput(background)));
    }
}

void PlanarCard::renderGraphics(Image& image, const Screen& s) const {
  const uint8_t planesShown = attr_[attr::ColourPlaneEnable] & 0x0F;
  uint32_t rowStart = s.start;
  int rowScan = 0, y = 0;
  for (int line = 0; line < s.logicalLines() && y < image.height; ++line) {
    if (line * s.doubleScan == s.lineCompare) {
      rowStart = 0;
      rowScan = 0;
    }
    if (s.rowScanAddresses || rowScan == 0) {
      Rgb* out = &image.pixels[static_cast<size_t>(y++) * image.width];
      for (int i = 0; i < s.chars; ++i) {
        const uint32_t address = displayAddress(rowStart + static_cast<uint32_t>(i), rowScan);
        if (s.pel8) {
          // Each byte leaves the attribute controller as two nibbles, each
          // through the palette, joined into one 8-bit DAC index.
          for (int p = 0; p < 4; ++p) {
            const uint8_t b = plane(address, p);
            *out++ = outputColour(static_cast<uint8_t>(((attr_[b >> 4] & 0x0F) << 4) | (attr_[b & 0x0F] & 0x0F)));
          }
          continue;
        }
        const uint8_t b0 = plane(address, 0), b1 = plane(address, 1), b2 = plane(address, 2), b3 = plane(address, 3);
        for (int bit = 7; bit >= 0; --bit) {
          const auto v = static_cast<uint8_t>(((b0 >> bit) & 1) | (((b1 >> bit) & 1) << 1) | (((b2 >> bit) & 1) << 2) |
                                              (((b3 >> bit) & 1) << 3));
          *out++ = outputColour(attributeOutput(v & planesShown));
        }
      }
    }
    if (++rowScan >= s.scanPerRow) {
      rowScan = 0;
      rowStart += s.rowAdvance;
    }
  }
}

}  // namespace pcsim::video
