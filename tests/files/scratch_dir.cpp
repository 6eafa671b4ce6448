/*
 * Makes a uniquely named temporary directory, lists its entries in sorted order and deletes the
 * whole tree on destruction.
 */
#include "tests/files/scratch_dir.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace showpic::files::testing {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "showpic-test-XXXXXX").string();
  // mkdtemp fills in the X's in place.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch directory");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> ScratchDir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace showpic::files::testing
