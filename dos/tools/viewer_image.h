// The viewer image, embedded in host programs at build time: the bytes of
// build/dos/viewer.bin, the flat real-mode program with an empty picture
// header and palette, ready for a maker to fill in.
#pragma once

#include <cstdint>
#include <span>

namespace showpic {

std::span<const std::uint8_t> viewerImage();

}  // namespace showpic
