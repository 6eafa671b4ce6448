// The one exception type of the image pipeline. Its message is written
// for the user of the command line: it names what is wrong and, where a
// file is involved, which file; the file is also kept apart (file()).
#pragma once

#include <string>

#include "files/file_error.h"

namespace showpic::make {

class Error : public FileError {
 public:
  using FileError::FileError;
  // An error about the image `file`, whose message it leads:
  // about("photo.jpg", " is empty").
  static Error about(const std::string& file, const std::string& rest) { return Error(file + rest, file); }
};

}  // namespace showpic::make
