// The video service of the original PC BIOS beyond setting a mode, as the
// CGA's and the monochrome adapter's BIOS have it.
#pragma once

#include <string_view>

#include "pcsim/video/card.h"

namespace pcsim::video {

// AH=0Fh reports the mode and the character services work on the text
// page; functions above 0Fh, which later BIOSes added, return with the
// registers unchanged. Any other function ends the run as not modelled
// `where` (e.g. "on the CGA").
void pcVideoBios(Card& card, MachineServices& machine, BiosRegs& regs, std::string_view where);

}  // namespace pcsim::video
