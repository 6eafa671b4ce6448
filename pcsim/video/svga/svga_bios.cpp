// What the Super VGA chips' BIOSes share: the registers of their
// 640-pixel 256-colour modes, and the mode set that enters one (banks at
// 0, then the chip's own registers) or leaves it for a VGA mode.
#include "pcsim/video/svga/svga_bios.h"

#include "pcsim/video/svga/svga_card.h"

namespace pcsim::video::svga {

namespace {

constexpr uint8_t KeepMemory = 0x80;
constexpr uint8_t BiosModeMask = 0x7F;

}  // namespace

SvgaBios::SvgaBios(SvgaCard& card, std::optional<Mode> chipMode)
    : VgaBios(card), svga_(card), chipMode_(std::move(chipMode)) {}

PlanarBios::Mode SvgaBios::extendedMode(uint8_t number, int lines, uint16_t bytesPerRow) {
  // The 640-dot horizontal timing of the VGA's 640x480 modes; the vertical
  // timing of its 480-line (25 MHz, negative syncs) or 400-line modes.
  const auto offset = static_cast<uint8_t>(bytesPerRow / 8);
  PlanarCard::RegisterSet r;
  if (lines == 480) {
    r.misc = 0xE3;
    r.crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B,   0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
              0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, offset, 0x00, 0xE7, 0x04, 0xE3, 0xFF};
  } else {
    r.misc = 0x63;
    r.crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF,   0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
              0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, offset, 0x00, 0x96, 0xB9, 0xE3, 0xFF};
  }
  // Chain 4 and the 256-colour shift, a 64 KB window at A0000h, the
  // attribute controller passing 8-bit pixels through an identity palette.
  r.seq = {0x03, 0x01, 0x0F, 0x00, 0x0E};
  r.gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF};
  for (uint8_t i = 0; i < attr::PaletteCount; ++i) r.attr[i] = i;
  r.attr[attr::ModeControl] = attr::Graphics | attr::PelWidth8;
  r.attr[attr::ColourPlaneEnable] = 0x0F;
  Mode m;
  m.number = number;
  m.regs = r;
  m.text = false;
  m.columns = 80;
  m.rows = static_cast<uint8_t>(lines / 16);
  m.charHeight = 16;
  m.pageBytes = 0;  // a page of 300 KB does not fit the BIOS's 16-bit field
  m.dac = PlanarCard::DefaultDac::Full256;
  return m;
}

void SvgaBios::setExtendedMode(const Mode& mode, bool keepMemory) {
  svga_.resetForModeSet(true);
  setMode(mode, keepMemory);
  svga_.modeWasSet(true);
}

void SvgaBios::call(BiosRegs& r) {
  if (r.ah() != 0x00) {
    VgaBios::call(r);
    return;
  }
  const uint8_t number = r.al() & BiosModeMask;
  if (chipMode_ && number == chipMode_->number) {
    setExtendedMode(*chipMode_, r.al() & KeepMemory);
    return;
  }
  const bool standard = findMode(number) != nullptr;
  if (standard) svga_.resetForModeSet(false);
  VgaBios::call(r);
  if (standard) svga_.modeWasSet(false);
}

}  // namespace pcsim::video::svga
