// The DOS exit codes of the failures; a run that shows the picture ends
// with the character code of the key that ended the hold.
#pragma once

#include <stdint.h>

namespace viewer {

inline constexpr uint8_t ExitNoAdapter = 1;
inline constexpr uint8_t ExitWrongAdapter = 2;
inline constexpr uint8_t ExitAfterText = 0;  // "/VER" and "?"

}  // namespace viewer
