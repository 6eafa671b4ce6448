// The display adapters by name: the one table that `showpic run
// --adapter`, `extract --as-shown`, `info`, the simulated PC and the
// tests take their lists from. Each entry says what the viewer makes of
// the adapter (its family) and which model the simulated PC builds for it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace showpic::display {

// What decides the viewer's choice of mode.
enum class Family {
  None,        // no display adapter at all
  Monochrome,  // the IBM monochrome adapter: text only, no graphics
  Cga,
  Hercules,
  Ega,
  Vga,
  SuperVga,  // a VGA with a 640x480 256-colour mode of its own
};

// The card models of the simulated PC.
enum class CardModel { None, Mda, Cga, Hercules, Ega, Vga, Paradise, Ati, Trident, Tseng, Oak, Vesa };
inline constexpr int CardModelCount = static_cast<int>(CardModel::Vesa) + 1;

// How a VESA BIOS differs from the plain one (the variants test the
// viewer's handling of what the VESA standard leaves open).
struct VesaVariant {
  uint16_t granularityKb = 64;
  bool windowFunction = true;
  uint16_t bytesPerScanLine = 640;
  bool has640x480 = true;
  // The lines its mode information gives for 640x480 (the mode itself
  // has 480): 0 for the mode's own.
  uint16_t reportedLines = 0;
  bool modeInformation = true;  // false: its mode information (4F01h) fails for every mode
  bool operator==(const VesaVariant&) const = default;
};

struct Adapter {
  std::string_view name;
  Family family;
  CardModel model;
  std::string_view description;
  VesaVariant vesa{};  // for CardModel::Vesa
};

std::span<const Adapter> adapters();
// Nothing for an unknown name (names are lower case).
const Adapter* findAdapter(std::string_view name);
std::vector<std::string> adapterNames();
// "vga, ega, cga, ..." for help texts and messages.
std::string adapterList();

// True for the simulated PC's variants of a VESA BIOS: they try the
// viewer on what the standard leaves open and are no card a user owns.
bool isTestVariant(const Adapter& adapter);

// True when the viewer finds a graphics adapter there at all.
bool hasGraphics(const Adapter& adapter);
// True when the card has a 640x480 mode in 256 colours.
bool hasSuperVgaMode(const Adapter& adapter);

}  // namespace showpic::display
