// Scripted keyboard input: the keys a run types and when they arrive.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "files/file_error.h"

namespace pcsim {

// One key as the BIOS keyboard buffer holds it: character code (0 for keys
// without one, such as function and cursor keys), the keyboard's scan code,
// and the virtual time at which it is typed.
struct ScriptedKey {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  double atSeconds = 0;
  bool operator==(const ScriptedKey&) const = default;
};

// The key names of a script, as help and error messages list them.
inline constexpr std::string_view KeyNames =
    "one printable character (x, A, /; comma and at for ',' and '@'), enter, esc, space, tab, backspace, "
    "f1..f12, up, down, left, right, home, end, pgup, pgdn, ins, del, ctrl-a..ctrl-z, alt-a..alt-z, "
    "shift- and a character key (shift-a is A), a modifier also with + (ctrl+c), or 0xSSAA (scan code SS, "
    "character AA, in hexadecimal)";

// A key script that does not parse; the message names the key.
class KeyScriptError : public showpic::FileError {
 public:
  using showpic::FileError::FileError;
};

// Parses a key script: keys separated by commas, each a key name with an
// optional arrival time, e.g. "x@2.5s,enter,f1@3s,ctrl-a".
//   names   KeyNames
//   times   "@2.5s", "@2.5" (seconds) or "@500ms"; a key without a time
//           arrives together with the key before it (the first at 0 s,
//           typed before the program starts). Times may not go backwards.
// Names are case-insensitive except single characters. A time beyond
// LatestKeySeconds is refused. Throws KeyScriptError naming the offending
// key.
std::vector<ScriptedKey> parseKeyScript(std::string_view script);
// About 11.6 days of virtual time: far beyond any run's time limit.
inline constexpr double LatestKeySeconds = 1'000'000;

// A moment of virtual time as key scripts and `showpic run --at` write
// it: "2.5s", "2.5" (seconds) or "500ms"; nothing for anything else,
// negative or not finite.
std::optional<double> parseVirtualSeconds(std::string_view text);

// The BIOS keyboard buffer fed by a script: a key is in the buffer from its
// arrival time until a program takes it out. (A real buffer holds 15 keys
// and beeps at the 16th; this one loses nothing.)
class KeyQueue {
 public:
  void add(ScriptedKey key);
  // The oldest key that has arrived by `now`, left in the buffer.
  std::optional<ScriptedKey> peek(double now) const;
  // The same key, taken out of the buffer.
  std::optional<ScriptedKey> take(double now);
  // Arrival time of the next key, or nothing when the script is used up.
  std::optional<double> nextArrival() const;

 private:
  std::deque<ScriptedKey> keys_;
};

}  // namespace pcsim
