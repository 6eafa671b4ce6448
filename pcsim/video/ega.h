// The IBM EGA with 256 KB and an enhanced colour display: the planar core
// with write-only registers (only the CRTC's cursor and start address
// registers read back), no DAC, and a BIOS with modes 3, 6 and 10h
// (EgaBios, ega_bios.h).
#pragma once

#include "pcsim/video/planar.h"

namespace pcsim::video {

class EgaCard : public PlanarCard {
 public:
  EgaCard();
  std::string_view name() const override { return "ega"; }
  bool ownsPort(uint16_t port) const override;
  uint8_t in8(uint16_t port) override;
  std::span<const uint8_t> rom() const override { return rom_; }

 protected:
  // The enhanced colour display reads the six colour lines as rgbRGB in
  // 350-line modes (negative vertical sync, bit 7 of the miscellaneous
  // output) and as IRGB (bit 4 = intensity) in 200-line modes.
  Rgb outputColour(uint8_t value) const override;

 private:
  std::vector<uint8_t> rom_;
};

}  // namespace pcsim::video
