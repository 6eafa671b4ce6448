// Replays every kept fuzz input through its target: the seeds each fuzz
// run starts from, and each input that once broke a reader (kept under
// fuzz/regressions/<target>/ after the fault was fixed). An input passes
// when its target refuses it with the reader's own error or reads it with
// every checked property holding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/targets.h"

namespace showpic::fuzz {
namespace {

struct KeptInput {
  const NamedTarget* target;
  std::filesystem::path path;
  std::string label;  // folder, target and file name, as a test name
  friend void PrintTo(const KeptInput& k, std::ostream* os) { *os << k.path; }
};

std::string testName(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return text;
}

std::vector<KeptInput> keptInputs() {
  std::vector<KeptInput> inputs;
  for (const char* folder : {"seeds", "regressions"})
    for (const NamedTarget& target : Targets) {
      std::filesystem::path dir = std::filesystem::path(SHOWPIC_FUZZ_INPUTS) / folder / target.name;
      if (!std::filesystem::is_directory(dir)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file())
          inputs.push_back({&target, entry.path(),
                            testName(std::string(folder) + "_" + std::string(target.name) + "_" +
                                     entry.path().filename().string())});
    }
  std::sort(inputs.begin(), inputs.end(), [](const KeptInput& a, const KeptInput& b) { return a.label < b.label; });
  return inputs;
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptFuzzInput : public ::testing::TestWithParam<KeptInput> {};

TEST_P(KeptFuzzInput, IsReadSafely) {
  std::vector<std::uint8_t> bytes = readAll(GetParam().path);
  try {
    GetParam().target->run(bytes);
  } catch (const std::exception& e) {
    FAIL() << GetParam().path << ": " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, KeptFuzzInput, ::testing::ValuesIn(keptInputs()),
                         [](const auto& param) { return param.param.label; });

// Every target has seeds to start from, so a renamed target cannot leave
// its fuzzer starting from nothing.
TEST(KeptFuzzInputs, EveryTargetHasSeeds) {
  for (const NamedTarget& target : Targets)
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(SHOWPIC_FUZZ_INPUTS) / "seeds" / target.name))
        << target.name;
}

}  // namespace
}  // namespace showpic::fuzz
