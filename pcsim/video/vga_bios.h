// The VGA's BIOS: modes 3, 6, 7, 10h, 12h and 13h, the option ROM's
// contents, and the INT 10h palette, DAC, display combination and state
// information services beyond the planar BIOS.
#pragma once

#include <vector>

#include "pcsim/video/planar_bios.h"
#include "pcsim/video/vga.h"

namespace pcsim::video {

class VgaBios : public PlanarBios {
 public:
  explicit VgaBios(VgaCard& card) : PlanarBios(card), vga_(card) {}
  void call(BiosRegs& regs) override;

  // The option ROM: signature, size, the IBM compatibility text and the
  // static functionality table that function 1Bh points at.
  static void writeRom(std::vector<uint8_t>& rom);

 protected:
  const Mode* findMode(uint8_t number) const override;
  bool biosHasMode(uint8_t number) const override;
  VgaCard& vga() const { return vga_; }

 private:
  // Function 1Bh: the 64-byte state information at ES:DI.
  void writeStateInformation(const BiosRegs& regs);

  VgaCard& vga_;
};

}  // namespace pcsim::video
