// Colours named on the command line.
#pragma once

#include <string_view>

#include "make/image.h"

namespace showpic::make {

// "#RRGGBB", "RRGGBB", "#RGB" or one of the names black, white, grey/gray,
// red, green, blue. Throws Error naming the text otherwise.
Rgb parseColour(std::string_view text);

}  // namespace showpic::make
