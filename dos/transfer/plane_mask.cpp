#include "transfer/plane_mask.h"

#include "display/vga_registers.h"
#include "platform/ports.h"

namespace viewer {

void setPlaneMask(uint8_t mask) {
  portOut8(SequencerIndexPort, SequencerMapMask);
  portOut8(SequencerDataPort, mask);
}

}  // namespace viewer
