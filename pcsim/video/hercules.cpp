#include "pcsim/video/hercules.h"

#include "pcsim/video/events.h"
#include "pcsim/video/text_cells.h"

namespace pcsim::video {

namespace {
constexpr size_t HerculesMemory = 64 * 1024;
constexpr uint32_t PageZero = 0xB0000, PageOne = 0xB8000, WindowEnd = 0xC0000;
constexpr uint32_t PageBytes = 0x8000, BankBytes = 0x2000;
constexpr double HerculesDotClockHz = 16.0e6;
constexpr int TextCharDots = 9, GraphicsCharDots = 16;  // a graphics character is two bytes
}  // namespace

HerculesCard::HerculesCard() : MdaCard(HerculesMemory) {}

bool HerculesCard::ownsPort(uint16_t p) const { return p == ConfigPort || MdaCard::ownsPort(p); }

void HerculesCard::out8(uint16_t p, uint8_t value) {
  if (p != ConfigPort) {
    MdaCard::out8(p, value);
    return;
  }
  logPortWrite(machine(), p, value, "configuration");
  config_ = value;
}

void HerculesCard::writeModeControl(uint8_t value) {
  if (!(config_ & AllowGraphics)) value &= ~GraphicsMode;
  if (!(config_ & AllowPageOne)) value &= ~ShowPageOne;
  MdaCard::writeModeControl(value);
}

int HerculesCard::currentMode() const { return inTextMode() ? MdaCard::currentMode() : -1; }

RasterTiming HerculesCard::timing() const {
  return crtc().timing(HerculesDotClockHz, inTextMode() ? TextCharDots : GraphicsCharDots);
}

uint8_t HerculesCard::status(double now) const {
  const RasterTiming t = timing();
  constexpr uint8_t NotInVerticalSync = 0x80, HorizontalSync = 0x01;
  return static_cast<uint8_t>((t.inVerticalSync(now) ? 0 : NotInVerticalSync) |
                              (t.inHorizontalSync(now) ? HorizontalSync : 0));
}

bool HerculesCard::memoryIndex(uint32_t linear, size_t& index) const {
  const uint32_t end = (config_ & AllowPageOne) ? WindowEnd : PageOne;
  if (linear < PageZero || linear >= end) return false;
  index = linear - PageZero;
  return true;
}

Image HerculesCard::render() const {
  const Mc6845& c = crtc();
  const bool graphics = !inTextMode();
  const int width = c.reg(Mc6845::HorizontalDisplayed) * (graphics ? GraphicsCharDots : TextCharDots);
  const int height = c.reg(Mc6845::VerticalDisplayed) * c.scanLinesPerRow();
  Image image = Image(width, height);
  if (!(modeControl() & VideoEnable)) return image;
  const uint32_t page = (modeControl() & ShowPageOne) ? PageBytes : 0;
  if (!graphics) {
    renderText(image, page);
    return image;
  }
  const int bytesPerRow = c.reg(Mc6845::HorizontalDisplayed) * 2;
  for (int y = 0; y < height; ++y) {
    const int row = y / c.scanLinesPerRow(), scan = y % c.scanLinesPerRow();
    const uint32_t rowStart = page + static_cast<uint32_t>(scan & 3) * BankBytes +
                              static_cast<uint32_t>(c.startAddress() * 2 + row * bytesPerRow);
    for (int x = 0; x < width; ++x) {
      const uint8_t b = memoryAt(rowStart + static_cast<uint32_t>(x / 8));
      if (b & (0x80 >> (x % 8))) image.pixels[static_cast<size_t>(y) * width + x] = Intense;
    }
  }
  return image;
}

}  // namespace pcsim::video
