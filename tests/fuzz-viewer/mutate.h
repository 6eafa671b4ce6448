// Hostile inputs for the viewer, made from a seed: a small valid picture
// composed with the real viewer, then some of its header fields set to
// values outside the format or at its edges, its palette and data damaged,
// cut or made of run-length codes that never complete a line, or its
// executable header (stack, entry point, sizes) or entry jump damaged,
// with a random command tail, keys and display card.
#pragma once

#include <cstdint>

#include "hostile_run.h"

namespace fuzz_viewer {

HostileInput mutatedInput(std::uint64_t seed);

}  // namespace fuzz_viewer
