// The one base of the errors the host libraries throw. Its message is
// written for the user of the command line; beside it the error carries
// the file it is about, so that a command catches this one type and still
// knows which of its files failed.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace showpic {

class FileError : public std::runtime_error {
 public:
  // `file` is empty when the library was not told which file it worked
  // on (bytes handed in from memory) or the fault is about no file.
  explicit FileError(const std::string& message, std::string file = {})
      : std::runtime_error(message), file_(std::move(file)) {}

  const std::string& file() const noexcept { return file_; }

 private:
  std::string file_;
};

}  // namespace showpic
