// The one formatter of the hex numbers that messages and logs show: the
// format library's 0x1234, and the simulated PC's 1234h and 1234:0056 as
// the hardware documentation writes them.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace showpic::format {

// printf's formatting into a string of whatever length it takes; the
// compiler checks the arguments against `fmt`.
[[gnu::format(printf, 1, 2)]] inline std::string printed(const char* fmt, ...) {
  va_list args, again;
  va_start(args, fmt);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, fmt, again);
  va_end(again);
  return text;
}

// A number as the messages about a file show it: 0x and `digits` hex digits.
inline std::string hex(unsigned value, int digits = 4) { return printed("0x%0*X", digits, value); }

}  // namespace showpic::format
