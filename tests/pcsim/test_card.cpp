#include "test_card.h"

#include <cstdio>
#include <string_view>

namespace pcsim::testing {

namespace {
// An option ROM: the 55h AAh signature, its size in 512-byte blocks, then
// the text a program may look for.
constexpr std::string_view kRom{"\x55\xAA\x01TEST VIDEO BIOS"};
constexpr uint8_t kSetMode = 0x00, kTeletype = 0x0E, kGetMode = 0x0F;
constexpr uint8_t kCarriageReturn = 0x0D, kLineFeed = 0x0A;
}  // namespace

TextCard::TextCard() : text_(kTextBytes, 0), rom_(kRom.begin(), kRom.end()) {}

void TextCard::attach(MachineServices& machine) {
  machine_ = &machine;
  machine.addFarCallTrap(kFarRoutine, &TextCard::farRoutine, this);
}

void TextCard::farRoutine(void* self, BiosRegs& regs) {
  char text[32];
  std::snprintf(text, sizeof text, "window <- %04X", regs.dx);
  static_cast<TextCard*>(self)->machine_->logEvent("bank", text);
  regs.ax = 0x004F;
}

uint8_t TextCard::in8(uint16_t port) { return port == kCrtcIndex ? crtcIndex_ : crtc_[crtcIndex_ % crtc_.size()]; }

void TextCard::out8(uint16_t port, uint8_t value) {
  char text[64];
  if (port == kCrtcIndex) {
    crtcIndex_ = value;
    std::snprintf(text, sizeof text, "port 3D4 <- %02X (CRTC index)", value);
  } else {
    crtc_[crtcIndex_ % crtc_.size()] = value;
    std::snprintf(text, sizeof text, "port 3D5 <- %02X (CRTC register %02X)", value, crtcIndex_);
  }
  machine_->logEvent("port", text);
}

bool TextCard::readVideo(uint32_t linear, uint8_t& value) {
  if (linear < kTextStart) return false;
  value = text_[linear - kTextStart];
  return true;
}

bool TextCard::writeVideo(uint32_t linear, uint8_t value) {
  if (linear < kTextStart) return false;
  text_[linear - kTextStart] = value;
  return true;
}

void TextCard::videoBios(BiosRegs& r) {
  if (r.ah() == kSetMode && (r.al() == kTextMode || r.al() == kFakeGraphicsMode)) {
    mode_ = r.al();
    machine_->logEvent("mode", "mode " + std::to_string(mode_));
  } else if (r.ah() == kTeletype) {
    const int cells = kColumns * kRows;
    if (r.al() == kCarriageReturn) {
      cursor_ -= cursor_ % kColumns;
    } else if (r.al() == kLineFeed) {
      cursor_ = (cursor_ + kColumns) % cells;
    } else {
      text_[2 * cursor_] = r.al();
      cursor_ = (cursor_ + 1) % cells;
    }
  } else if (r.ah() == kGetMode) {
    r.ax = static_cast<uint16_t>((kColumns << 8) | mode_);
    r.bx &= 0x00FF;
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "unsupported video call INT 10h AX=%04Xh", r.ax);
    machine_->unsupported(text);
  }
}

Image TextCard::render() const {
  Image image{kColumns, kRows, {}};
  for (int i = 0; i < kColumns * kRows; ++i) image.pixels.push_back({text_[2 * i], text_[2 * i + 1], 0});
  return image;
}

}  // namespace pcsim::testing
