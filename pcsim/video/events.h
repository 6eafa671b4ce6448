// Event log lines the display adapters write, in one format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "pcsim/video/card.h"

namespace pcsim::video {

// "0x1F"
std::string hex2(unsigned value);
// "INT 10h AX=1B00h"
std::string biosFunctionName(const BiosRegs& regs);
// "port 3C5 <- 0x04 (sequencer map mask)"
std::string portWriteText(uint16_t port, uint8_t value, std::string_view what);

// Logs a port write in the "port" category. `what` names the register: a
// text, or a callable that makes it, asked for only while the log takes
// the text of port events (a program writing a port in a loop is not
// slowed down by naming every write once the log only counts them).
template <typename What>
void logPortWrite(MachineServices& machine, uint16_t port, uint8_t value, const What& what) {
  constexpr std::string_view Category = "port";
  if (!machine.logsTextOf(Category)) {
    machine.logEvent(Category, {});
  } else if constexpr (std::is_invocable_v<const What&>) {
    machine.logEvent(Category, portWriteText(port, value, what()));
  } else {
    machine.logEvent(Category, portWriteText(port, value, what));
  }
}

}  // namespace pcsim::video
