#include "colour/retrace.h"

#include "display/vga_registers.h"
#include "platform/cpu.h"
#include "platform/ports.h"

namespace viewer {

void waitRetraceEnd() {
  disableInterrupts();
  const uint16_t statusPort =
      (portIn8(MiscOutputReadPort) & MiscOutputColourAddresses) ? InputStatusColourPort : InputStatusMonoPort;
  while (portIn8(statusPort) & InputStatusVerticalRetrace) {
  }
  enableInterrupts();
}

}  // namespace viewer
