// `showpic run --log FILE`: the simulated PC's events written out as the
// run goes, one line each, led by its virtual time:
//
//       2.074316 s  port: port 03C9 <- 3F (DAC data)
//
// The file is written atomically when the run ends. A run can make
// events without end (a program that writes a port in a loop), so the
// file keeps at most `limit` of them (0: all); a last line then says how
// many were left out and how to keep them. Control bytes in an event's
// text (the line ends of console text) are escaped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/output_file.h"
#include "pcsim/events.h"

namespace showpic::cli {

class EventLogFile {
 public:
  // Creates the file's temporary (throws files::OutputError).
  EventLogFile(const std::filesystem::path& path, bool replace, uint64_t limit);
  void add(const pcsim::Event& event);
  // Writes the closing line if events were left out, and the file.
  void finish();

 private:
  void flush();

  files::OutputFile file_;
  uint64_t limit_;
  uint64_t written_ = 0;
  uint64_t leftOut_ = 0;
  std::string buffer_;
};

}  // namespace showpic::cli
