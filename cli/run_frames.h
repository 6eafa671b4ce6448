// `showpic run --at TIME[,TIME...]=FILE`: which moments of the run become
// which PNG files. "1.5s=mid.png" is one frame; "0.5s,1s,1.5s=fade%d.png"
// writes fade1.png, fade2.png and fade3.png.
#pragma once

#include <string>
#include <vector>

namespace showpic::cli {

struct FrameRequest {
  double seconds = 0;
  std::string file;
};

// Throws UsageError naming the value that is wrong.
std::vector<FrameRequest> parseFrameRequests(const std::vector<std::string>& values);
std::vector<double> momentsOf(const std::vector<FrameRequest>& requests);

}  // namespace showpic::cli
