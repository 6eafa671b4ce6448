// A one-line progress bar on standard error for long batches: shown only
// when standard error is a terminal and the batch has run for a second,
// redrawn in place, cleared for every line of other output. A few lines of
// our own: Debian packages no C++ progress-bar library.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

namespace showpic::cli {

class ProgressBar {
 public:
  explicit ProgressBar(std::size_t total);
  ~ProgressBar();

  // Prints `line` (with its newline) to `out` without tearing the bar.
  void print(std::FILE* out, const std::string& line);
  // One more item finished.
  void advance();

 private:
  void draw();
  void clear();

  std::mutex mutex_;
  std::size_t total_, done_ = 0;
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace showpic::cli
