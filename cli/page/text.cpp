/*
 * Makes text fit for the place it is put in: valid UTF-8, HTML, a relative address, JSON inside a
 * script element, or base64. Each escaping function serves one context and is applied once, as a
 * second pass would escape the escapes. filled() then puts the finished values into a template and
 * does no escaping itself.
 */
#include "cli/page/text.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace showpic::cli::page {

std::string validUtf8(std::string_view text) {
  // nlohmann's JSON writer already knows UTF-8 and replaces what is not.
  const std::string json = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Parsing takes off the quotes and undoes the escapes that dump() added, so that valid text
  // comes back unchanged.
  return nlohmann::json::parse(json).get<std::string>();
}

std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string addressOf(std::string_view fileName) {
  std::string out;
  // Unsigned, so that a byte above 0x7F prints as two digits: "é" in UTF-8 becomes %C3%A9. A
  // negative char would widen to more digits than the buffer holds.
  for (unsigned char c : fileName) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  // "./" keeps a name such as "a%3Ab" from ever being taken for a scheme.
  return "./" + out;
}

std::string scriptSafeJson(const std::string& json) {
  // A "<" can only stand inside a JSON string, where \u003c means the same.
  std::string out;
  out.reserve(json.size());
  for (char c : json) {
    if (c == '<') out += "\\u003c";
    else out += c;
  }
  return out;
}

std::string filled(std::string_view pageTemplate, const std::map<std::string, std::string>& values) {
  std::string out;
  // The position moves through the template only, so a "{{" inside a value is never taken for a
  // placeholder. In "a{{x}}b", open is 1 and close is 4, the name is 1 character long, and copying
  // resumes at 6 with "b".
  size_t at = 0;
  while (true) {
    size_t open = pageTemplate.find("{{", at);
    if (open == std::string_view::npos) break;
    size_t close = pageTemplate.find("}}", open);
    if (close == std::string_view::npos) throw std::logic_error("page template: unclosed {{");
    std::string name(pageTemplate.substr(open + 2, close - open - 2));
    auto value = values.find(name);
    if (value == values.end()) throw std::logic_error("page template: no value for {{" + name + "}}");
    out.append(pageTemplate.substr(at, open - at));
    out += value->second;
    at = close + 2;
  }
  out.append(pageTemplate.substr(at));
  return out;
}

}  // namespace showpic::cli::page

namespace showpic::cli::page {

std::string base64(std::string_view bytes) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four digits for each group of three bytes, begun or full: 4 bytes need 8 digits.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    size_t left = bytes.size() - i;
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    // Missing bytes count as zero bits and their digits become "=": the single byte "M" (0x4D)
    // gives 19 and 16, hence "TQ==".
    out += Digits[group >> 18];
    out += Digits[(group >> 12) & 63];
    out += left > 1 ? Digits[(group >> 6) & 63] : '=';
    out += left > 2 ? Digits[group & 63] : '=';
  }
  return out;
}

}  // namespace showpic::cli::page
