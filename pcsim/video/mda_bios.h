// The monochrome adapter's BIOS, the system BIOS's monochrome video part:
// mode 7 whatever mode is asked for, and the PC BIOS's INT 10h service for
// the rest. It is also the BIOS of the Hercules card and of a machine
// without a display adapter.
#pragma once

#include "pcsim/video/card.h"

namespace pcsim::video {

class MdaCard;

class MdaBios {
 public:
  explicit MdaBios(MdaCard& card) : card_(card) {}
  // At power-on the BIOS sets mode 7.
  void powerOn() { setMonochromeMode(); }
  void call(BiosRegs& regs);
  int mode() const { return MonochromeMode; }

 private:
  static constexpr int MonochromeMode = 7;
  void setMonochromeMode();

  MdaCard& card_;
};

}  // namespace pcsim::video
