// Fading the picture in from black and out to black ("/FAD").
#pragma once

namespace viewer {

// True when the run fades: "/FAD" was given, the adapter has a DAC (not a
// CGA, EGA or Hercules) and the picture has colours (more than one bit).
// The palette is then first loaded black, so that the picture is drawn
// unseen.
bool fadesApply();

// 256 steps each, paced only by the processor: every step subtracts the
// same amount from every component of the picture's palette.
void fadeIn();
void fadeOut();

}  // namespace viewer
