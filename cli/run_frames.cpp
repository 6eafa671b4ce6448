#include "cli/run_frames.h"

#include "cli/command_error.h"
#include "pcsim/keys.h"

namespace showpic::cli {

namespace {

constexpr std::string_view NumberMark = "%d";

std::vector<std::string> splitTimes(const std::string& times) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = times.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(times.substr(start, comma - start));
  parts.push_back(times.substr(start));
  return parts;
}

}  // namespace

std::vector<FrameRequest> parseFrameRequests(const std::vector<std::string>& values) {
  std::vector<FrameRequest> requests;
  for (const std::string& value : values) {
    const auto bad = [&value](const std::string& why) { throw UsageError("--at " + value + ": " + why); };
    const size_t equals = value.find('=');
    if (equals == std::string::npos || equals + 1 == value.size())
      bad("give the moment and the file, e.g. --at 1.5s=frame.png");
    const std::vector<std::string> times = splitTimes(value.substr(0, equals));
    const std::string file = value.substr(equals + 1);
    const size_t mark = file.find(NumberMark);
    if (mark != std::string::npos && file.find(NumberMark, mark + 1) != std::string::npos)
      bad("the file name may hold %d once");
    if (times.size() > 1 && mark == std::string::npos)
      bad("with several moments the file name needs a %d for the moment's number");
    for (size_t i = 0; i < times.size(); ++i) {
      const std::optional<double> seconds = pcsim::parseVirtualSeconds(times[i]);
      if (!seconds) bad("'" + times[i] + "' is not a moment of virtual time (\"1.5s\", \"500ms\")");
      std::string name = file;
      if (mark != std::string::npos) name.replace(mark, NumberMark.size(), std::to_string(i + 1));
      requests.push_back({*seconds, name});
    }
  }
  return requests;
}

std::vector<double> momentsOf(const std::vector<FrameRequest>& requests) {
  std::vector<double> moments;
  for (const FrameRequest& r : requests) moments.push_back(r.seconds);
  return moments;
}

}  // namespace showpic::cli
