// What the Super VGA chips' BIOSes share: the VGA BIOS, plus the chip's
// own 640-pixel 256-colour mode, set with AH=00h. Any other mode number
// above the VGA's, another chip's mode, is one this BIOS does not have: it
// ignores the call, as the chips' BIOSes do, and the event log says so.
#pragma once

#include <cstdint>
#include <optional>

#include "pcsim/video/vga_bios.h"

namespace pcsim::video::svga {

class SvgaCard;

class SvgaBios : public VgaBios {
 public:
  // chipMode: the extended mode the chip's BIOS sets with AH=00h (none for
  // a VGA whose only extension is a VESA BIOS).
  SvgaBios(SvgaCard& card, std::optional<Mode> chipMode);
  void call(BiosRegs& regs) override;

  // The registers of a 640-pixel-wide 256-colour mode with the given
  // number of scan lines (480 or 400) and bytes per row.
  static Mode extendedMode(uint8_t number, int lines, uint16_t bytesPerRow);

 protected:
  // Enters an extended mode the way the chip's BIOS does (all registers,
  // banks at 0, then the chip's own registers through modeWasSet).
  void setExtendedMode(const Mode& mode, bool keepMemory);
  SvgaCard& svga() const { return svga_; }

 private:
  SvgaCard& svga_;
  std::optional<Mode> chipMode_;
};

}  // namespace pcsim::video::svga
