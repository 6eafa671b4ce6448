#include "test_card.h"

#include <cstdio>
#include <string_view>

namespace pcsim::testing {

namespace {
// An option ROM: the 55h AAh signature, its size in 512-byte blocks, then
// the text a program may look for.
constexpr std::string_view Rom{"\x55\xAA\x01TEST VIDEO BIOS"};
constexpr uint8_t SetMode = 0x00, Teletype = 0x0E, GetMode = 0x0F;
constexpr uint8_t CarriageReturn = 0x0D, LineFeed = 0x0A;
}  // namespace

TextCard::TextCard() : text_(TextBytes, 0), rom_(Rom.begin(), Rom.end()) {}

void TextCard::attach(MachineServices& machine) {
  machine_ = &machine;
  machine.addFarCallTrap(FarRoutine, &TextCard::farRoutine, this);
}

void TextCard::farRoutine(void* self, BiosRegs& regs) {
  char text[32];
  std::snprintf(text, sizeof text, "window <- %04X", regs.dx);
  static_cast<TextCard*>(self)->machine_->logEvent("bank", text);
  regs.ax = 0x004F;
}

uint8_t TextCard::in8(uint16_t port) { return port == CrtcIndex ? crtcIndex_ : crtc_[crtcIndex_ % crtc_.size()]; }

void TextCard::out8(uint16_t port, uint8_t value) {
  char text[64];
  if (port == CrtcIndex) {
    crtcIndex_ = value;
    std::snprintf(text, sizeof text, "port 3D4 <- %02X (CRTC index)", value);
  } else {
    crtc_[crtcIndex_ % crtc_.size()] = value;
    std::snprintf(text, sizeof text, "port 3D5 <- %02X (CRTC register %02X)", value, crtcIndex_);
  }
  machine_->logEvent("port", text);
}

bool TextCard::readVideo(uint32_t linear, uint8_t& value) {
  if (linear < TextStart) return false;
  value = text_[linear - TextStart];
  return true;
}

bool TextCard::writeVideo(uint32_t linear, uint8_t value) {
  if (linear < TextStart) return false;
  text_[linear - TextStart] = value;
  return true;
}

void TextCard::videoBios(BiosRegs& r) {
  if (r.ah() == SetMode && (r.al() == TextMode || r.al() == FakeGraphicsMode)) {
    mode_ = r.al();
    machine_->logEvent("mode", "mode " + std::to_string(mode_));
  } else if (r.ah() == Teletype) {
    const int cells = Columns * Rows;
    if (r.al() == CarriageReturn) {
      cursor_ -= cursor_ % Columns;
    } else if (r.al() == LineFeed) {
      cursor_ = (cursor_ + Columns) % cells;
    } else {
      text_[2 * cursor_] = r.al();
      cursor_ = (cursor_ + 1) % cells;
    }
  } else if (r.ah() == GetMode) {
    r.ax = static_cast<uint16_t>((Columns << 8) | mode_);
    r.bx &= 0x00FF;
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "unsupported video call INT 10h AX=%04Xh", r.ax);
    machine_->unsupported(text);
  }
}

Image TextCard::render() const {
  Image image(Columns, Rows);
  for (int i = 0; i < Columns * Rows; ++i) image.pixels[i] = {text_[2 * i], text_[2 * i + 1], 0};
  return image;
}

}  // namespace pcsim::testing
