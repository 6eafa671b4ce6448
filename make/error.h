// The one exception type of the image pipeline. Its message is written
// for the user of the command line: it names what is wrong and, where a
// file is involved, which file.
#pragma once

#include <stdexcept>

namespace showpic::make {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace showpic::make
