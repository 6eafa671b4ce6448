#include "make/colour.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "make/error.h"

namespace showpic::make {
namespace {

constexpr std::array<std::pair<std::string_view, Rgb>, 7> Names = {{
    {"black", {0, 0, 0}},
    {"white", {255, 255, 255}},
    {"grey", {128, 128, 128}},
    {"gray", {128, 128, 128}},
    {"red", {255, 0, 0}},
    {"green", {0, 255, 0}},
    {"blue", {0, 0, 255}},
}};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

}  // namespace

Rgb parseColour(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, colour] : Names)
    if (lower == name) return colour;

  std::string_view hex = text;
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  std::array<int, 6> digits{};
  bool ok = hex.size() == 6 || hex.size() == 3;
  for (std::size_t i = 0; ok && i < hex.size(); ++i) ok = (digits[i] = hexDigit(hex[i])) >= 0;
  if (!ok)
    throw Error("colour '" + std::string(text) +
                "' is neither #RRGGBB, #RGB nor one of black, white, grey, red, green, blue");
  const auto byte = [](int high, int low) { return static_cast<std::uint8_t>(high * 16 + low); };
  if (hex.size() == 3) return {byte(digits[0], digits[0]), byte(digits[1], digits[1]), byte(digits[2], digits[2])};
  return {byte(digits[0], digits[1]), byte(digits[2], digits[3]), byte(digits[4], digits[5])};
}

}  // namespace showpic::make
