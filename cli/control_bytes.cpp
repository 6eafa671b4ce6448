/*
 * Turns bytes into text that a terminal displays instead of obeying, by two routes. One goes byte
 * by byte through appendEscaped(); the other decodes UTF-8 in textForTerminal() and hands
 * appendEscaped() only the bytes of control characters. No state outlives a call.
 */
#include "cli/control_bytes.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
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
  // A backslash, the x, two digits and the closing NUL fill the five chars exactly; an unsigned
  // char never needs a third digit.
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  out += hex;
}

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

std::string textForTerminal(std::string_view text, bool keepLineBreaks) {
  std::string out;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t next = 0; next < length;) {
    const int32_t start = next;
    UChar32 c = 0;
    // U8_NEXT moves next past at least one byte, even in malformed input, so the loop ends; start
    // keeps where the sequence began for copying or escaping it whole.
    U8_NEXT(bytes, next, length, c);
    if (c < 0) {
      out += ReplacementCharacter;
    } else if (keepLineBreaks && (c == '\n' || c == '\t')) {
      out += static_cast<char>(c);
    } else if (u_charType(c) == U_CONTROL_CHAR) {
      for (int32_t i = start; i < next; ++i) appendEscaped(out, bytes[i]);
    } else if (u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL)) {
      char code[16];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out += code;
    } else {
      out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(next - start)));
    }
  }
  return out;
}

}  // namespace

std::string terminalText(std::string_view message) { return textForTerminal(message, true); }

std::string shownName(std::string_view name) { return textForTerminal(name, false); }

std::string escapedText(std::string_view bytes) {
  std::string out;
  for (char c : bytes) appendEscaped(out, static_cast<unsigned char>(c));
  return out;
}

std::string escapedConsole(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // Only a CR directly before an LF is dropped: "A", CR, CR, LF gives "A\x0D" and one line
    // break.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF ends the line
    if (c == '\n' || c == '\t' || c == '\\') out += c;  // a DOS path's backslashes stay as they are
    else appendEscaped(out, static_cast<unsigned char>(c));
  }
  return out;
}

}  // namespace showpic::cli
