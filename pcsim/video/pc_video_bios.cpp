#include "pcsim/video/pc_video_bios.h"

#include <string>

#include "pcsim/video/bios_data.h"
#include "pcsim/video/events.h"
#include "pcsim/video/text_console.h"

namespace pcsim::video {

namespace {

constexpr uint8_t ReportMode = 0x0F;
// Highest function of the PC BIOS video service; later ones return unchanged.
constexpr uint8_t LastPcBiosFunction = 0x0F;

}  // namespace

void pcVideoBios(Card& card, MachineServices& machine, BiosRegs& r, std::string_view where) {
  if (r.ah() == ReportMode) {
    reportMode(machine, r, false);
  } else if (textConsoleBios(card, machine, r)) {
  } else if (r.ah() > LastPcBiosFunction) {
    machine.logEvent("bios", biosFunctionName(r) + " is not a function of this BIOS; ignored");
  } else {
    machine.unsupported(biosFunctionName(r) + " is not modelled " + std::string(where));
  }
}

}  // namespace pcsim::video
