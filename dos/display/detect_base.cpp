#include "display/detect_base.h"

#include "display/hercules_registers.h"
#include "display/vga_registers.h"
#include "display/video_modes.h"
#include "platform/bios_services.h"
#include "platform/far_memory.h"
#include "platform/ports.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr uint8_t StateInformationBytes = 64;
constexpr uint8_t StateInformationSupported = 0x1B;  // a VGA BIOS answers with the function number

constexpr uint16_t ProbeWords = 16;
constexpr uint16_t ProbeFirstPattern = 0xFF00;

AdapterCode probeAdapter() {
  uint8_t stateInformation[StateInformationBytes] = {};
  if (videoStateInformation(stateInformation) == StateInformationSupported) return AdapterVga;
  if (probeVideoMemory(GraphicsSegment)) return AdapterEga;
  if (currentVideoMode() != ModeMonochromeText) return AdapterCga;
  return detectHercules() ? AdapterHercules : AdapterNone;
}

}  // namespace

bool probeVideoMemory(uint16_t segment) {
  uint16_t pattern = ProbeFirstPattern;
  for (uint16_t offset = 0; offset < ProbeWords * sizeof(uint16_t); offset += sizeof(uint16_t)) {
    farWrite16(segment, offset, pattern);
    if (farRead16(segment, offset) != pattern) return false;
    pattern = static_cast<uint16_t>(~pattern);
  }
  return true;
}

// An MDA never sets the sync bit; a Hercules card sets it during every
// vertical sync, many times a tick. A tick that passes within one look at
// the port therefore means there is no Hercules card.
bool detectHercules() {
  for (;;) {
    const uint32_t snapshot = biosTickCount();
    if (portIn8(HerculesStatusPort) & HerculesStatusVerticalSync) return true;
    if (biosTickCount() != snapshot) return false;
  }
}

AdapterCode detectBaseAdapter() { return viewerState.adapter = probeAdapter(); }

}  // namespace viewer
