// Loading the picture's colours into the adapter after a mode set.
#pragma once

#include <stdint.h>

#include "picture/header.h"

namespace viewer {

// All 256 DAC registers, by port, after a retrace wait (the 256-colour
// modes).
void loadDacPalette();

// The 16 colours of the planar modes, through the video BIOS: on a VGA as
// DAC colours behind an identity attribute mapping, on an EGA as the
// nearest of its 64 colours.
void setSixteenColourPalette();

// Writes `count` entries from `source` into DAC registers 0..count-1 after
// a retrace wait, with the PEL mask open.
void writeDacEntries(const PaletteEntry* source, uint16_t count);

}  // namespace viewer
