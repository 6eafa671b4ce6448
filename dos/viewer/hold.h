#pragma once

namespace viewer {

// Keeps the picture on screen: until a key ("/W" not given), not at all
// ("/W0"), or for a number of seconds, which "/KEY" lets a key cut short.
// Sets exitCode to the character of the key that ended the hold.
void holdPicture();

}  // namespace viewer
