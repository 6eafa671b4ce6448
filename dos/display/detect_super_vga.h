#pragma once

#include "display/adapter.h"

namespace viewer {

// For 256-colour pictures larger than 320x200: the VESA BIOS extension if
// it offers 640x480 with 256 colours, else one of the five chips whose
// 640x480 256-colour mode the viewer knows, else plain VGA.
AdapterCode detectSuperVga();

}  // namespace viewer
