#include "cli/event_log_file.h"

#include <cstdio>

#include "cli/control_bytes.h"

namespace showpic::cli {

namespace {
constexpr size_t FlushBytes = 1 << 16;
}

EventLogFile::EventLogFile(const std::filesystem::path& path, bool replace, uint64_t limit)
    : file_(path, replace), limit_(limit) {}

void EventLogFile::add(const pcsim::Event& event) {
  if (limit_ != 0 && written_ >= limit_) {
    ++leftOut_;
    return;
  }
  char time[32];
  std::snprintf(time, sizeof time, "%12.6f s  ", event.seconds);
  buffer_ += time;
  buffer_ += event.category;
  buffer_ += ": ";
  buffer_ += escapedText(event.text);  // console text has line ends of its own
  buffer_ += '\n';
  ++written_;
  if (buffer_.size() >= FlushBytes) flush();
}

void EventLogFile::flush() {
  file_.write(buffer_);
  buffer_.clear();
}

void EventLogFile::finish() {
  if (leftOut_ > 0)
    buffer_ += "... " + std::to_string(leftOut_) + " more events left out after the first " + std::to_string(limit_) +
               " (--log-limit " + std::to_string(written_ + leftOut_) +
               " keeps them all, --log-limit 0 keeps every event)\n";
  flush();
  file_.commit();
}

}  // namespace showpic::cli
