#pragma once

namespace viewer {

// Reads the command tail and applies its switches to viewerState. For
// "/VER" and "?" it prints and ends the program with exit code 0.
void parseSwitches();

}  // namespace viewer
