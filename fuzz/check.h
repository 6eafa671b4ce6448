// What the fuzz targets assert beyond "no crash": properties every input
// must keep. A broken one throws InvariantBroken, which the libFuzzer
// entry turns into a crash (so the input is saved) and the replay tests
// report as a failure naming the property.
#pragma once

#include <stdexcept>
#include <string>

namespace showpic::fuzz {

class InvariantBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline void check(bool holds, const std::string& property) {
  if (!holds) throw InvariantBroken(property);
}

}  // namespace showpic::fuzz
