// Event log lines the display adapters write, in one format.
#pragma once

#include <cstdint>
#include <string>

#include "pcsim/video/card.h"

namespace pcsim::video {

// "0x1F"
std::string hex2(unsigned value);
// "INT 10h AX=1B00h"
std::string biosFunctionName(const BiosRegs& regs);
// Logs "port 3C5 <- 0x04 (sequencer map mask)" in the "port" category.
void logPortWrite(MachineServices& machine, uint16_t port, uint8_t value, const std::string& what);

}  // namespace pcsim::video
