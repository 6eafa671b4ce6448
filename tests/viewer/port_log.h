// The port writes of a viewer run, read back from the machine's event log,
// for checks of the register values the viewer programs.
#pragma once

#include <string>
#include <vector>

namespace viewer_test {

struct PortWrite {
  unsigned port, value;
  bool operator==(const PortWrite&) const = default;
};

// Every port write the log kept, in order ("port: port 3C9 <- 0x3F (...)").
std::vector<PortWrite> portWrites(const std::string& events);

// The values written to register `index` of an index/data pair: writes to
// `indexPort + 1` while `indexPort` last took `index`.
std::vector<unsigned> indexedWrites(const std::vector<PortWrite>& writes, unsigned indexPort, unsigned index);

// The values written to `port`.
std::vector<unsigned> writesTo(const std::vector<PortWrite>& writes, unsigned port);

}  // namespace viewer_test
