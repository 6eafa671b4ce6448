// Entering the picture's graphics mode and leaving it.
#pragma once

namespace viewer {

// From viewerState.adapter and the picture's bits per pixel: enters the
// graphics mode, sets the DisplayGeometry and the RowAddressTable, and
// loads the palette where the mode needs it. False, with the display
// untouched, when the adapter cannot show the picture.
bool setDisplayMode();

// Gives the user a text screen back, unless "/DIS" asked to keep the picture.
void returnToTextMode();

}  // namespace viewer
