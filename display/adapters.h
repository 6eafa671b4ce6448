// The display adapters by name: the one table that `showpic run
// --adapter`, `extract --as-shown`, `info`, the simulated PC and the
// tests take their lists from. Each entry says what the card is: its
// family, which decides the viewer's mode, and on a Super VGA card the
// chip or BIOS that gives it its 640x480 256-colour mode. The simulated
// PC builds its model of the card from these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_error.h"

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

// What a Super VGA card's 640x480 256-colour mode is set and banked
// through: the registers of its chip (the viewer has a probe and a switch
// for each) or a VESA BIOS. None on the other families.
enum class SuperVgaChip { None, Paradise, Ati, Trident, Tseng, Oak, Vesa };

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
  std::string_view description;
  SuperVgaChip chip = SuperVgaChip::None;
  VesaVariant vesa{};  // for SuperVgaChip::Vesa
};

// A name the table does not hold.
class UnknownAdapter : public FileError {
 public:
  using FileError::FileError;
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
