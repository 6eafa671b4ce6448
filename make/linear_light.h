// sRGB components and the light they stand for.
#pragma once

#include <array>
#include <cstdint>

namespace showpic::make {

// The linear light (0..1) of each 8-bit sRGB component value.
const std::array<float, 256>& linearFromSrgbTable();

}  // namespace showpic::make
