#include "pcsim/video/events.h"

namespace pcsim::video {

using showpic::format::printed;

std::string biosFunctionName(const BiosRegs& regs) { return printed("INT 10h AX=%04Xh", regs.ax); }

std::string portWriteText(uint16_t port, uint8_t value, std::string_view what) {
  return printed("port %03X <- ", port) + hex(value, 2) + " (" + std::string(what) + ")";
}

}  // namespace pcsim::video
