#include "display/adapters.h"

#include <algorithm>
#include <iterator>

namespace showpic::display {

namespace {

using F = Family;
using C = SuperVgaChip;

constexpr Adapter Adapters[] = {
    {"vga", F::Vga, "IBM VGA"},
    {"ega", F::Ega, "IBM EGA with 256 KB"},
    {"cga", F::Cga, "IBM CGA"},
    {"hercules", F::Hercules, "Hercules graphics card"},
    {"mda", F::Monochrome, "IBM monochrome display adapter (text only)"},
    {"none", F::None, "no display adapter"},
    {"paradise", F::SuperVga, "Paradise PVGA1A", C::Paradise},
    {"ati", F::SuperVga, "ATI VGA Wonder (28800)", C::Ati},
    {"trident", F::SuperVga, "Trident TVGA 8900C", C::Trident},
    {"tseng", F::SuperVga, "Tseng Labs ET4000", C::Tseng},
    {"oak", F::SuperVga, "Oak OTI-067", C::Oak},
    {"vesa", F::SuperVga, "VESA BIOS", C::Vesa},
    {"vesa-gran4k", F::SuperVga, "VESA BIOS with 4 KB window granularity", C::Vesa, {.granularityKb = 4}},
    {"vesa-nowinfunc", F::SuperVga, "VESA BIOS without a window function", C::Vesa, {.windowFunction = false}},
    {"vesa-pitch1024", F::SuperVga, "VESA BIOS with 1024-byte scan lines", C::Vesa, {.bytesPerScanLine = 1024}},
    {"vesa-no101", F::SuperVga, "VESA BIOS without mode 101h (640x480x256)", C::Vesa, {.has640x480 = false}},
    {"vesa-lines400", F::SuperVga, "VESA BIOS that reports 400 lines for 640x480", C::Vesa, {.reportedLines = 400}},
};

}  // namespace

std::span<const Adapter> adapters() { return Adapters; }

const Adapter* findAdapter(std::string_view name) {
  auto found = std::find_if(std::begin(Adapters), std::end(Adapters), [&](const Adapter& a) { return a.name == name; });
  return found == std::end(Adapters) ? nullptr : &*found;
}

std::vector<std::string> adapterNames() {
  std::vector<std::string> names;
  for (const Adapter& a : Adapters) names.emplace_back(a.name);
  return names;
}

std::string adapterList() {
  std::string list;
  for (const Adapter& a : Adapters) list += (list.empty() ? "" : ", ") + std::string(a.name);
  return list;
}

bool isTestVariant(const Adapter& a) { return a.chip == SuperVgaChip::Vesa && !(a.vesa == VesaVariant{}); }

bool hasGraphics(const Adapter& a) { return a.family != Family::None && a.family != Family::Monochrome; }

bool hasSuperVgaMode(const Adapter& a) { return a.family == Family::SuperVga && a.vesa.has640x480; }

}  // namespace showpic::display
