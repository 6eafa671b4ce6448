// The simulated PC's screen written as a PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "pcsim/video/card.h"

namespace showpic::cli {

// The screen as PNG (`run --screenshot`, `--at`), stretched to 4:3 as a
// monitor shows it with fourThree.
std::vector<uint8_t> screenPng(const pcsim::Image& screen, bool fourThree);

}  // namespace showpic::cli
