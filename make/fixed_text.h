// Text in the fixed-size fields of a record that passes between processes:
// cut to fit and ended with a NUL on the way in, read up to the NUL (or
// the field's end) on the way out.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace showpic::make {

template <std::size_t N>
void copyText(std::array<char, N>& to, std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(to.data(), text.data(), n);
  to[n] = '\0';
}

template <std::size_t N>
std::string textOf(const std::array<char, N>& from) {
  return std::string(from.data(), strnlen(from.data(), N));
}

}  // namespace showpic::make
