// The CGA's BIOS, the system BIOS's colour video part: modes 3 and 6, and
// the PC BIOS's INT 10h service for the rest.
#pragma once

#include <cstdint>

#include "pcsim/video/card.h"

namespace pcsim::video {

class CgaCard;

class CgaBios {
 public:
  explicit CgaBios(CgaCard& card) : card_(card) {}
  // At power-on the BIOS sets mode 3.
  void powerOn() { setMode(3, false); }
  void call(BiosRegs& regs);
  int mode() const { return mode_; }

 private:
  void setMode(uint8_t number, bool keepMemory);

  CgaCard& card_;
  int mode_ = 3;
};

}  // namespace pcsim::video
