#include "cli/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace showpic::cli {
namespace {

constexpr auto ShowAfter = std::chrono::seconds(1);
constexpr std::size_t BarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::size_t total) : total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
  const std::lock_guard lock(mutex_);
  clear();
}

void ProgressBar::clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

void ProgressBar::draw() {
  if (!terminal_ || total_ < 2 || std::chrono::steady_clock::now() - start_ < ShowAfter) return;
  const std::size_t filled = done_ * BarWidth / total_;
  std::fprintf(stderr, "\r[%s%s] %zu/%zu\033[K", std::string(filled, '#').c_str(),
               std::string(BarWidth - filled, '.').c_str(), done_, total_);
  std::fflush(stderr);
  shown_ = true;
}

void ProgressBar::print(std::FILE* out, const std::string& line) {
  const std::lock_guard lock(mutex_);
  clear();
  std::fputs(line.c_str(), out);
  std::fputc('\n', out);
  std::fflush(out);
  draw();
}

void ProgressBar::advance() {
  const std::lock_guard lock(mutex_);
  ++done_;
  draw();
}

}  // namespace showpic::cli
