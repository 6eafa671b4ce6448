#include "colour/palette.h"

#include "colour/ega_colour.h"
#include "colour/retrace.h"
#include "display/vga_registers.h"
#include "platform/bios_services.h"
#include "platform/ports.h"
#include "viewer/state.h"

namespace viewer {
namespace {

uint8_t dacValue(uint8_t component) { return static_cast<uint8_t>(component >> DacComponentShift); }

}  // namespace

void writeDacEntries(const PaletteEntry* source, uint16_t count) {
  waitRetraceEnd();
  portOut8(PelMaskPort, PelMaskAll);
  for (uint16_t index = 0; index < count; ++index) {
    portOut8(DacWriteIndexPort, static_cast<uint8_t>(index));
    portOut8(DacDataPort, dacValue(source[index].red));
    portOut8(DacDataPort, dacValue(source[index].green));
    portOut8(DacDataPort, dacValue(source[index].blue));
  }
}

void loadDacPalette() { writeDacEntries(picturePalette, DacEntries); }

void setSixteenColourPalette() {
  const bool vga = viewerState.adapter == AdapterVga;
  for (uint8_t index = 0; index < AttributePaletteRegisters; ++index) {
    const PaletteEntry& entry = picturePalette[index];
    if (vga)
      setDacRegister(index, dacValue(entry.red), dacValue(entry.green), dacValue(entry.blue));
    // On a VGA attribute register i selects DAC register i.
    setAttributeRegister(index, vga ? index : egaColourFromRgb(entry));
  }
}

}  // namespace viewer
