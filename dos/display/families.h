// The mode set-up of each adapter family, one file each, dispatched by
// setDisplayMode. Each returns false, before touching the display, when it
// cannot show the picture.
#pragma once

#include <stdint.h>

namespace viewer {

bool setCgaMode();       // cga.cpp
bool setEgaMode();       // ega.cpp
bool setVgaMode();       // vga.cpp
bool setHerculesMode();  // hercules.cpp
bool setSuperVgaMode();  // super_vga.cpp: the five chips and VESA
void returnHerculesToText();

}  // namespace viewer
