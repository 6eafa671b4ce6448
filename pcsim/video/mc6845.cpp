#include "pcsim/video/mc6845.h"

#include "pcsim/video/events.h"

namespace pcsim::video {

namespace {
// Bits each register keeps.
constexpr uint8_t Masks[Mc6845::RegisterCount] = {0xFF, 0xFF, 0xFF, 0x0F, 0x7F, 0x1F, 0x7F, 0x7F, 0x03,
                                                  0x1F, 0x7F, 0x1F, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF};
constexpr const char* Names[Mc6845::RegisterCount] = {
    "horizontal total",    "horizontal displayed",   "horizontal sync position",
    "sync width",          "vertical total",         "vertical total adjust",
    "vertical displayed",  "vertical sync position", "interlace mode",
    "maximum scan line",   "cursor start",           "cursor end",
    "start address high",  "start address low",      "cursor location high",
    "cursor location low", "light pen high",         "light pen low"};
// The 6845's vertical sync pulse lasts 16 scan lines, whatever is programmed.
constexpr int VerticalSyncLines = 16;
}  // namespace

bool Mc6845::writeData(uint8_t value) {
  if (index_ >= LightPenHigh) return false;
  regs_[index_] = value & Masks[index_];
  return true;
}

uint8_t Mc6845::readData() const {
  if (index_ >= CursorHigh && index_ < RegisterCount) return regs_[index_];
  return 0;
}

void Mc6845::load(const std::array<uint8_t, 12>& values) {
  for (uint8_t i = 0; i < values.size(); ++i) regs_[i] = values[i] & Masks[i];
}

RasterTiming Mc6845::timing(double dotClockHz, int dotsPerChar) const {
  RasterTiming t;
  const int lines = scanLinesPerRow();
  t.dotClockHz = dotClockHz;
  t.dotsPerLine = (regs_[HorizontalTotal] + 1) * dotsPerChar;
  t.linesPerFrame = (regs_[VerticalTotal] + 1) * lines + regs_[VerticalTotalAdjust];
  t.displayDots = regs_[HorizontalDisplayed] * dotsPerChar;
  t.displayLines = regs_[VerticalDisplayed] * lines;
  t.hsyncStartDot = regs_[HorizontalSyncPosition] * dotsPerChar;
  t.hsyncDots = (regs_[SyncWidth] & 0x0F) * dotsPerChar;
  t.vsyncStartLine = regs_[VerticalSyncPosition] * lines;
  t.vsyncLines = VerticalSyncLines;
  return t;
}

std::string Mc6845::registerName(uint8_t index) {
  return index < RegisterCount ? Names[index] : "register " + std::to_string(index);
}

void Mc6845::portWrite(MachineServices& machine, uint16_t port, uint8_t value) {
  if (port & 1) {
    logPortWrite(machine, port, value, [&] { return "CRTC " + registerName(index_); });
    writeData(value);
  } else {
    logPortWrite(machine, port, value, "CRTC index");
    selectIndex(value);
  }
}

}  // namespace pcsim::video
