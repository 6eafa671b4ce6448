#include "port_log.h"

#include <sstream>

namespace viewer_test {

std::vector<PortWrite> portWrites(const std::string& events) {
  std::vector<PortWrite> writes;
  std::istringstream lines(events);
  const std::string prefix = "port: port ";
  const std::string arrow = " <- 0x";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const size_t value = line.find(arrow, prefix.size());
    if (value == std::string::npos) continue;
    writes.push_back({static_cast<unsigned>(std::stoul(line.substr(prefix.size(), value - prefix.size()), nullptr, 16)),
                      static_cast<unsigned>(std::stoul(line.substr(value + arrow.size(), 2), nullptr, 16))});
  }
  return writes;
}

std::vector<unsigned> indexedWrites(const std::vector<PortWrite>& writes, unsigned indexPort, unsigned index) {
  std::vector<unsigned> values;
  bool selected = false;
  for (const PortWrite& w : writes) {
    if (w.port == indexPort) selected = w.value == index;
    else if (w.port == indexPort + 1 && selected) values.push_back(w.value);
  }
  return values;
}

std::vector<unsigned> writesTo(const std::vector<PortWrite>& writes, unsigned port) {
  std::vector<unsigned> values;
  for (const PortWrite& w : writes)
    if (w.port == port) values.push_back(w.value);
  return values;
}

}  // namespace viewer_test
