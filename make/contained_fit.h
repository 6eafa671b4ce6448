// The parent's side of a contained decode, for each way of starting the
// child: the request written to the memory file, the answer and the fitted
// image read back, a child that gave none turned into one error. Internal
// to make's contained decoding.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "make/child_process.h"
#include "make/load_contained.h"

namespace showpic::make {

// Starts the child on the memory file `shared`, kills it after
// `wallSeconds` and tells how it ended.
using DecodeInChild = std::function<Ending(int shared, double wallSeconds)>;

// Hands the request to a child that `decode` starts and waits for.
FittedSource fitIn(std::vector<std::uint8_t> bytes, const std::string& name, int page, const FitRequest& asked,
                   const DecodeLimits& limits, const DecodeInChild& decode);

}  // namespace showpic::make
