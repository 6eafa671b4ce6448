#include "pcsim/keys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace pcsim {
namespace {

// Scan codes of the PC/AT keyboard (US layout) as the BIOS reports them.
struct CharKey {
  char plain, shifted;
  uint8_t scan;
};
constexpr std::array<CharKey, 47> CharKeys{{
    {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},  {'6', '^', 0x07},
    {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B}, {'-', '_', 0x0C},  {'=', '+', 0x0D},
    {'q', 'Q', 0x10},  {'w', 'W', 0x11}, {'e', 'E', 0x12}, {'r', 'R', 0x13}, {'t', 'T', 0x14},  {'y', 'Y', 0x15},
    {'u', 'U', 0x16},  {'i', 'I', 0x17}, {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A},  {']', '}', 0x1B},
    {'a', 'A', 0x1E},  {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22},  {'h', 'H', 0x23},
    {'j', 'J', 0x24},  {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29},
    {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E}, {'v', 'V', 0x2F},  {'b', 'B', 0x30},
    {'n', 'N', 0x31},  {'m', 'M', 0x32}, {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35},
}};

struct NamedKey {
  std::string_view name;
  uint8_t ascii, scan;
};
constexpr std::array<NamedKey, 20> NamedKeys{{
    {"enter", 0x0D, 0x1C}, {"esc", 0x1B, 0x01},       {"escape", 0x1B, 0x01}, {"space", 0x20, 0x39},
    {"tab", 0x09, 0x0F},   {"backspace", 0x08, 0x0E}, {"comma", ',', 0x33},   {"at", '@', 0x03},
    {"f11", 0x00, 0x85},   {"f12", 0x00, 0x86},       {"home", 0x00, 0x47},   {"up", 0x00, 0x48},
    {"pgup", 0x00, 0x49},  {"left", 0x00, 0x4B},      {"right", 0x00, 0x4D},  {"end", 0x00, 0x4F},
    {"down", 0x00, 0x50},  {"pgdn", 0x00, 0x51},      {"ins", 0x00, 0x52},    {"del", 0x00, 0x53},
}};
// F1..F10 have consecutive scan codes (F11 and F12 came later, elsewhere).
constexpr uint8_t ScanF1 = 0x3B;
constexpr int LastNumberedF = 10;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

[[noreturn]] void bad(std::string_view token, std::string_view why) {
  throw KeyScriptError("key script: \"" + std::string(token) + "\": " + std::string(why));
}

std::optional<ScriptedKey> characterKey(char c) {
  if (c == ' ') return ScriptedKey{0x20, 0x39, 0};
  for (const CharKey& k : CharKeys) {
    if (k.plain == c || k.shifted == c) return ScriptedKey{static_cast<uint8_t>(c), k.scan, 0};
  }
  return std::nullopt;
}

uint8_t letterScan(char letter) { return characterKey(letter)->scan; }

ScriptedKey namedKey(std::string_view token, std::string_view name) {
  if (name.size() == 1) {
    if (auto k = characterKey(name[0])) return *k;
    bad(token, "not a key on the keyboard");
  }
  const std::string n = lower(name);
  for (const NamedKey& k : NamedKeys)
    if (k.name == n) return {k.ascii, k.scan, 0};
  if (n.size() >= 2 && n[0] == 'f') {
    int number = 0;
    auto [end, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), number);
    if (ec == std::errc() && end == n.data() + n.size() && number >= 1 && number <= LastNumberedF)
      return {0, static_cast<uint8_t>(ScanF1 + number - 1), 0};
  }
  // A modifier and a key, joined by '-' or by '+' (as DOSBox spells it).
  const size_t join = n.find_first_of("-+", 1);
  const std::string_view modifier = std::string_view(n).substr(0, join == std::string::npos ? 0 : join);
  const std::string_view rest = join == std::string::npos ? std::string_view() : name.substr(join + 1);
  const bool ctrl = modifier == "ctrl", alt = modifier == "alt", shift = modifier == "shift";
  if (ctrl || alt) {
    const char letter = rest.size() == 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0]))) : 0;
    if (letter >= 'a' && letter <= 'z')
      return {static_cast<uint8_t>(ctrl ? letter - 'a' + 1 : 0), letterScan(letter), 0};
    bad(token, "ctrl- and alt- take one letter a..z");
  }
  if (shift) {
    for (const CharKey& k : CharKeys)
      if (rest.size() == 1 && (k.plain == rest[0] || k.shifted == rest[0]))
        return {static_cast<uint8_t>(k.shifted), k.scan, 0};
    bad(token, "shift- takes one character key (shift-a is A, shift-1 is !)");
  }
  if (n.size() == 6 && n.starts_with("0x")) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(n.data() + 2, n.data() + n.size(), value, 16);
    if (ec == std::errc() && end == n.data() + n.size())
      return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8), 0};
  }
  bad(token, "unknown key name; the names are " + std::string(KeyNames));
}

double arrivalTime(std::string_view token, std::string_view text) {
  const std::optional<double> seconds = parseVirtualSeconds(text);
  if (!seconds) bad(token, "the time after '@' must be a number of seconds (\"2.5s\", \"500ms\")");
  if (*seconds > LatestKeySeconds)
    bad(token, "a key can arrive at most " + std::to_string(static_cast<long>(LatestKeySeconds)) +
                   " s into the run (runs end long before)");
  return *seconds;
}

}  // namespace

std::optional<double> parseVirtualSeconds(std::string_view text) {
  double scale = 1.0;
  if (text.ends_with("ms")) {
    scale = 0.001;
    text.remove_suffix(2);
  } else if (text.ends_with("s")) {
    text.remove_suffix(1);
  }
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value * scale;
}

std::vector<ScriptedKey> parseKeyScript(std::string_view script) {
  std::vector<ScriptedKey> keys;
  if (script.empty()) return keys;
  double previous = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = script.find(',', start);
    const std::string_view token = script.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (token.empty()) bad(token, "empty key (two commas in a row, or one at an end)");
    const size_t at = token.size() > 1 ? token.rfind('@') : std::string_view::npos;
    const std::string_view name = at == std::string_view::npos || at == 0 ? token : token.substr(0, at);
    ScriptedKey key = namedKey(token, name);
    key.atSeconds = at == std::string_view::npos || at == 0 ? previous : arrivalTime(token, token.substr(at + 1));
    if (key.atSeconds < previous) bad(token, "arrives before the key in front of it");
    previous = key.atSeconds;
    keys.push_back(key);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return keys;
}

void KeyQueue::add(ScriptedKey key) {
  // Keep the buffer in arrival order; keys with equal times keep their order.
  auto it = keys_.end();
  while (it != keys_.begin() && std::prev(it)->atSeconds > key.atSeconds) --it;
  keys_.insert(it, key);
}

std::optional<ScriptedKey> KeyQueue::peek(double now) const {
  if (keys_.empty() || keys_.front().atSeconds > now) return std::nullopt;
  return keys_.front();
}

std::optional<ScriptedKey> KeyQueue::take(double now) {
  auto key = peek(now);
  if (key) keys_.pop_front();
  return key;
}

std::optional<double> KeyQueue::nextArrival() const {
  if (keys_.empty()) return std::nullopt;
  return keys_.front().atSeconds;
}

}  // namespace pcsim
