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

constexpr uint8_t EgaInformationUnanswered = 0x10;  // BL as it went in

constexpr uint16_t ProbeWords = 16;
constexpr uint16_t ProbeFirstPattern = 0xFF00;

AdapterCode probeAdapter() {
  uint8_t stateInformation[StateInformationBytes] = {};
  if (videoStateInformation(stateInformation) == StateInformationSupported) return AdapterVga;
  // An EGA in a text mode maps no memory at A000, so the memory probe only
  // finds it in a graphics mode; its BIOS answers the EGA information
  // call in any mode.
  if (egaInformation() != EgaInformationUnanswered || probeVideoMemory(GraphicsSegment)) return AdapterEga;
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

// Bit 7 of the status port follows the vertical sync on a Hercules card,
// some fifty times a second; on an MDA it does not move (it may read 0 or
// 1). So the card is a Hercules when the bit changes within one whole tick
// of the BIOS clock (55 ms, more than two frames). The watch starts at a
// tick change, so that it always lasts a whole tick.
bool detectHercules() {
  const uint32_t start = biosTickCount();
  uint32_t tick;
  do tick = biosTickCount();
  while (tick == start);
  const uint8_t firstLevel = portIn8(HerculesStatusPort) & HerculesStatusVerticalSync;
  do
    if ((portIn8(HerculesStatusPort) & HerculesStatusVerticalSync) != firstLevel) return true;
  while (biosTickCount() == tick);
  return false;
}

AdapterCode detectBaseAdapter() { return viewerState.adapter = probeAdapter(); }

}  // namespace viewer
