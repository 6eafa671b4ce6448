#include "pcsim/video/mda.h"

#include "pcsim/video/events.h"
#include "pcsim/video/font.h"
#include "pcsim/video/text_cells.h"

namespace pcsim::video {

namespace {

constexpr uint32_t WindowBase = 0xB0000, WindowEnd = 0xB8000;
constexpr size_t MdaMemory = 4 * 1024;
constexpr double MdaDotClockHz = 16.257e6;
constexpr int TextCharDots = 9;
constexpr int NativeWidth = 720, NativeHeight = 350;

// What a monochrome display shows for an attribute byte.
struct MonoLook {
  Rgb foreground, background;
  bool underline;
};
MonoLook monoLook(uint8_t attribute, bool blinkEnabled) {
  constexpr Rgb Black{};
  const bool intense = attribute & 0x08;
  const uint8_t fore = attribute & 0x07, back = (attribute >> 4) & 0x07;
  if (fore == 0 && back == 0) return {Black, Black, false};  // invisible
  if (fore == 0 && back == 0x07) {                           // reverse video
    const bool brightBack = !blinkEnabled && (attribute & 0x80);
    return {intense ? MdaCard::Normal : Black, brightBack ? MdaCard::Intense : MdaCard::Normal, false};
  }
  const bool brightBack = !blinkEnabled && (attribute & 0x80);
  return {intense ? MdaCard::Intense : MdaCard::Normal, brightBack ? MdaCard::Normal : Black, fore == 0x01};
}

}  // namespace

MdaCard::MdaCard() : MdaCard(MdaMemory) {}
MdaCard::MdaCard(size_t memoryBytes) : memory_(memoryBytes, 0) {}

void MdaCard::attach(MachineServices& machine) {
  machine_ = &machine;
  bios_.powerOn();
}

void MdaCard::loadModeRegisters(const std::array<uint8_t, 12>& crtc, uint8_t modeControl) {
  crtc_.load(crtc);
  modeControl_ = 0;
  writeModeControl(modeControl);
}

bool MdaCard::ownsPort(uint16_t p) const { return (p >= 0x3B0 && p <= 0x3B8) || p == StatusPort; }

uint8_t MdaCard::in8(uint16_t p) {
  if (Mc6845::inPortBlock(p, CrtcPorts)) return crtc_.portRead(p);
  if (p == StatusPort) return status(machine_->seconds());
  return 0xFF;
}

uint8_t MdaCard::status(double now) const {
  constexpr uint8_t ReservedBits = 0xF0, HorizontalDrive = 0x01;
  return static_cast<uint8_t>(ReservedBits | (timing().inHorizontalSync(now) ? HorizontalDrive : 0));
}

void MdaCard::out8(uint16_t p, uint8_t value) {
  if (Mc6845::inPortBlock(p, CrtcPorts)) {
    crtc_.portWrite(*machine_, p, value);
  } else if (p == ModeControlPort) {
    logPortWrite(*machine_, p, value, "mode control");
    writeModeControl(value);
  }
}

void MdaCard::writeModeControl(uint8_t value) { modeControl_ = value; }

bool MdaCard::memoryIndex(uint32_t linear, size_t& index) const {
  if (linear < WindowBase || linear >= WindowEnd) return false;
  index = (linear - WindowBase) % memory_.size();
  return true;
}

bool MdaCard::readVideo(uint32_t linear, uint8_t& value) {
  size_t i;
  if (!memoryIndex(linear, i)) return false;
  value = memory_[i];
  return true;
}

bool MdaCard::writeVideo(uint32_t linear, uint8_t value) {
  size_t i;
  if (!memoryIndex(linear, i)) return false;
  memory_[i] = value;
  return true;
}

RasterTiming MdaCard::timing() const { return crtc_.timing(MdaDotClockHz, TextCharDots); }

Image MdaCard::blankScreen() const { return Image(NativeWidth, NativeHeight); }

Image MdaCard::render() const {
  const int width = crtc_.reg(Mc6845::HorizontalDisplayed) * TextCharDots;
  const int height = crtc_.reg(Mc6845::VerticalDisplayed) * crtc_.scanLinesPerRow();
  Image image = Image(width, height);
  if (modeControl_ & VideoEnable) renderText(image, 0);
  return image;
}

void MdaCard::renderText(Image& image, uint32_t startByte) const {
  const int columns = crtc_.reg(Mc6845::HorizontalDisplayed), rows = crtc_.reg(Mc6845::VerticalDisplayed);
  const int cellHeight = crtc_.scanLinesPerRow();
  const Font& font = builtinFont(14);
  const int underlineLine = cellHeight - 2;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const size_t at = startByte + static_cast<size_t>(crtc_.startAddress() + row * columns + column) * 2;
      const uint8_t character = memoryAt(at), attribute = memoryAt(at + 1);
      const MonoLook look = monoLook(attribute, modeControl_ & BlinkEnable);
      paintCell(
          image,
          Cell{column * TextCharDots, row * cellHeight, TextCharDots, cellHeight, extendsToNinthColumn(character)},
          [&](int y) {
            if (look.underline && y == underlineLine) return uint8_t{0xFF};
            return y < font.height ? font.row(character, y) : uint8_t{0};
          },
          look.foreground, look.background);
    }
}

}  // namespace pcsim::video
