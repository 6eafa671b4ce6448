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

// With fades the VGA paths load the working palette, black until the fade
// in: the picture is then drawn unseen.
const PaletteEntry* paletteToLoad() {
  return viewerState.fadeEnabled ? viewerState.workingPalette : picturePalette;
}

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

void loadDacPalette() { writeDacEntries(paletteToLoad(), DacEntries); }

void setSixteenColourPalette() {
  // An EGA has no DAC to fade: it always gets the picture's colours.
  const bool vga = viewerState.adapter == AdapterVga;
  const PaletteEntry* source = vga ? paletteToLoad() : picturePalette;
  for (uint8_t index = 0; index < AttributePaletteRegisters; ++index) {
    const PaletteEntry& entry = source[index];
    if (vga)
      setDacRegister(index, dacValue(entry.red), dacValue(entry.green), dacValue(entry.blue));
    // On a VGA attribute register i selects DAC register i.
    setAttributeRegister(index, vga ? index : egaColourFromRgb(entry));
  }
}

}  // namespace viewer
