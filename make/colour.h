// Colours named on the command line.
#pragma once

#include <string_view>

#include "make/image.h"

namespace showpic::make {

// "#RRGGBB", "RRGGBB", "#RGB" or one of the 148 colour names of CSS (navy,
// hotpink, rebeccapurple; green is CSS's #008000, lime is #00FF00), in any
// case. Throws Error naming the text otherwise.
Rgb parseColour(std::string_view text);

}  // namespace showpic::make
