// Event log lines the display adapters write, in one format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "format/hex.h"
#include "pcsim/video/card.h"

namespace pcsim::video {

using showpic::format::hex;

// "INT 10h AX=1B00h"
std::string biosFunctionName(const BiosRegs& regs);
// "port 3C5 <- 0x04 (sequencer map mask)"
std::string portWriteText(uint16_t port, uint8_t value, std::string_view what);

// Logs an event whose text `makeText()` makes only while the log takes the
// text of the category: a program writing a port or selecting a bank in a
// loop is not slowed down by naming every write once the log only counts
// them.
template <typename MakeText>
void logEventOnDemand(MachineServices& machine, std::string_view category, const MakeText& makeText) {
  machine.logEvent(category, machine.logsTextOf(category) ? std::string(makeText()) : std::string());
}

// Logs a port write in the "port" category. `what` names the register: a
// text, or a callable that makes it, asked for only when the text is made.
template <typename What>
void logPortWrite(MachineServices& machine, uint16_t port, uint8_t value, const What& what) {
  logEventOnDemand(machine, "port", [&] {
    if constexpr (std::is_invocable_v<const What&>) return portWriteText(port, value, what());
    else return portWriteText(port, value, what);
  });
}

}  // namespace pcsim::video
