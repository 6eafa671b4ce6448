#include "pcsim/video/events.h"

#include <cstdio>

namespace pcsim::video {

std::string hex2(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
  return text;
}

std::string biosFunctionName(const BiosRegs& regs) {
  char text[24];
  std::snprintf(text, sizeof text, "INT 10h AX=%04Xh", regs.ax);
  return text;
}

std::string portWriteText(uint16_t port, uint8_t value, std::string_view what) {
  char text[24];
  std::snprintf(text, sizeof text, "port %03X <- 0x%02X (", port, value);
  std::string line(text);
  line += what;
  line += ')';
  return line;
}

}  // namespace pcsim::video
