#include "cli/control_bytes.h"

#include <cstdio>

namespace showpic::cli {

namespace {

constexpr unsigned char FirstPrintable = 0x20, Delete = 0x7F;

bool printable(unsigned char c) { return c >= FirstPrintable && c < Delete; }

void appendEscaped(std::string& out, unsigned char c) {
  if (c == '\\') {
    out += "\\\\";
    return;
  }
  if (printable(c)) {
    out += static_cast<char>(c);
    return;
  }
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  out += hex;
}

}  // namespace

std::string escapedText(std::string_view bytes) {
  std::string out;
  for (char c : bytes) appendEscaped(out, static_cast<unsigned char>(c));
  return out;
}

std::string escapedConsole(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF ends the line
    if (c == '\n' || c == '\t' || c == '\\') out += c;  // a DOS path's backslashes stay as they are
    else appendEscaped(out, static_cast<unsigned char>(c));
  }
  return out;
}

}  // namespace showpic::cli
