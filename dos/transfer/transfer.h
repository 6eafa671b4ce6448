#pragma once

namespace viewer {

// Puts the picture into video memory, row by row from the top, clipped to
// the screen, straight from where DOS loaded it.
void transferPicture();

}  // namespace viewer
