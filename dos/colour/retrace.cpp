#include "colour/retrace.h"

#include "display/vga_registers.h"
#include "platform/cpu.h"
#include "platform/ports.h"

namespace viewer {

namespace {

// A retrace lasts well under a millisecond. A status port that reads as in
// retrace for this many polls (several frames even on a fast machine)
// belongs to no working VGA: a card named by a switch that is not there,
// whose open bus reads all ones. The viewer would otherwise wait there for
// ever with interrupts off; it stops waiting for the rest of the run.
constexpr uint16_t MaxRetracePolls = 0xFFFF;
bool retraceStuck = false;

}  // namespace

void waitRetraceEnd() {
  if (retraceStuck) return;
  disableInterrupts();
  const uint16_t statusPort =
      (portIn8(MiscOutputReadPort) & MiscOutputColourAddresses) ? InputStatusColourPort : InputStatusMonoPort;
  for (uint16_t polls = MaxRetracePolls; portIn8(statusPort) & InputStatusVerticalRetrace;)
    if (--polls == 0) {
      retraceStuck = true;
      break;
    }
  enableInterrupts();
}

}  // namespace viewer
