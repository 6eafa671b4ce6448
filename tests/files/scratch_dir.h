// A fresh directory for one test, removed with everything in it after.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace showpic::files::testing {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The names in the directory, sorted: what a run left behind.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace showpic::files::testing
