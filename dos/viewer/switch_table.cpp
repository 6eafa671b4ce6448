#include "viewer/switch_table.h"

namespace viewer {
namespace {

// Every switch takes 4 characters of the scan, whatever its name's length
// and whether it matched.
constexpr int16_t SwitchStep = 4;

enum class Action : uint8_t { Adapter, SuperVga, Version, Help, StayInGraphics, Wait, KeyEndsHold, Fade };

struct Switch {
  char name[4];
  uint8_t compared;  // characters of `name` that must match
  Action action;
  AdapterCode adapter;
};

// In the order of comparison: the first that matches acts.
constexpr Switch Switches[] = {
    {{'/', 'C', 'G', 'A'}, 4, Action::Adapter, AdapterCga},
    {{'/', 'E', 'G', 'A'}, 4, Action::Adapter, AdapterEga},
    {{'/', 'V', 'G', 'A'}, 4, Action::Adapter, AdapterVga},
    {{'/', 'H', 'E', 'R'}, 4, Action::Adapter, AdapterHercules},
    {{'/', 'V', 'E', 'R'}, 4, Action::Version, AdapterNone},
    {{'/', 'D', 'I', 'S'}, 4, Action::StayInGraphics, AdapterNone},
    {{'/', 'P', 'A', 'R'}, 4, Action::SuperVga, AdapterParadise},
    {{'/', 'A', 'T', 'I'}, 4, Action::SuperVga, AdapterAti},
    {{'/', 'T', 'R', 'I'}, 4, Action::SuperVga, AdapterTrident},
    {{'/', 'T', 'N', 'G'}, 4, Action::SuperVga, AdapterTseng},
    {{'?'}, 1, Action::Help, AdapterNone},
    {{'/', 'W'}, 2, Action::Wait, AdapterNone},
    {{'/', 'K', 'E', 'Y'}, 4, Action::KeyEndsHold, AdapterNone},
    {{'/', 'O', 'A', 'K'}, 4, Action::SuperVga, AdapterOak},
    {{'/', 'F', 'A', 'D'}, 4, Action::Fade, AdapterNone},
    {{'/', 'V', 'S', 'A'}, 4, Action::SuperVga, AdapterVesa},
};

char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// Compares up to the first difference, so the carriage return behind the
// text is never passed.
bool matches(const Switch& candidate, const char* at) {
  for (uint8_t i = 0; i < candidate.compared; ++i)
    if (foldCase(at[i]) != candidate.name[i]) return false;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "/W" with one or two digits; a third digit is not read.
void applyWait(const char* at, ViewerState& state) {
  if (!isDigit(at[2])) return;
  int16_t seconds = static_cast<int16_t>(at[2] - '0');
  if (isDigit(at[3])) seconds = static_cast<int16_t>(seconds * 10 + (at[3] - '0'));
  state.holdSeconds = seconds;
}

void selectAdapter(AdapterCode adapter, ViewerState& state) {
  state.adapter = adapter;
  state.bankedMode = isSuperVga(adapter);
}

SwitchOutcome applySwitch(const char* at, int16_t bitsPerPixel, ViewerState& state) {
  for (const Switch& candidate : Switches) {
    if (!matches(candidate, at)) continue;
    switch (candidate.action) {
      case Action::Adapter:
        selectAdapter(candidate.adapter, state);
        break;
      case Action::SuperVga:
        // A Super VGA mode only serves 256-colour pictures; anything else
        // is shown by the plain VGA modes.
        selectAdapter(bitsPerPixel > 4 ? candidate.adapter : AdapterVga, state);
        break;
      case Action::Version:
        return SwitchOutcome::ShowVersion;
      case Action::Help:
        return SwitchOutcome::ShowHelp;
      case Action::StayInGraphics:
        state.stayInGraphics = true;
        break;
      case Action::Wait:
        applyWait(at, state);
        break;
      case Action::KeyEndsHold:
        state.keyEndsHold = 0xFFFF;
        break;
      case Action::Fade:
        state.fadeEnabled = true;
        break;
    }
    break;
  }
  return SwitchOutcome::Continue;
}

}  // namespace

SwitchOutcome applySwitches(const char* text, int16_t length, int16_t bitsPerPixel, ViewerState& state) {
  state.adapter = AdapterNone;
  for (int16_t remaining = length; remaining > 0;) {
    if (*text == '/' || *text == '?') {
      const SwitchOutcome outcome = applySwitch(text, bitsPerPixel, state);
      if (outcome != SwitchOutcome::Continue) return outcome;
      text += SwitchStep;
      remaining = static_cast<int16_t>(remaining - SwitchStep);
    } else {
      ++text;
      --remaining;
    }
  }
  return SwitchOutcome::Continue;
}

}  // namespace viewer
