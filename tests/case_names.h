// Readable names for the cases of a parameterised test, made of the
// letters and digits GoogleTest allows: INSTANTIATE_TEST_SUITE_P(...,
// test_cases::ByName{}) names each case by its `name` field.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_cases {

inline std::string caseName(std::string_view text) {
  std::string name;
  bool upper = true;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

// Names each case by its `name` field.
struct ByName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.name);
  }
};

// Names each case by its `adapter` field.
struct ByAdapter {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.adapter);
  }
};

}  // namespace test_cases
