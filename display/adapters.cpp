#include "display/adapters.h"

#include <algorithm>
#include <iterator>

namespace showpic::display {

namespace {

using F = Family;
using M = CardModel;

constexpr Adapter Adapters[] = {
    {"vga", F::Vga, M::Vga, "IBM VGA"},
    {"ega", F::Ega, M::Ega, "IBM EGA with 256 KB"},
    {"cga", F::Cga, M::Cga, "IBM CGA"},
    {"hercules", F::Hercules, M::Hercules, "Hercules graphics card"},
    {"mda", F::Monochrome, M::Mda, "IBM monochrome display adapter (text only)"},
    {"none", F::None, M::None, "no display adapter"},
    {"paradise", F::SuperVga, M::Paradise, "Paradise PVGA1A"},
    {"ati", F::SuperVga, M::Ati, "ATI VGA Wonder (28800)"},
    {"trident", F::SuperVga, M::Trident, "Trident TVGA 8900C"},
    {"tseng", F::SuperVga, M::Tseng, "Tseng Labs ET4000"},
    {"oak", F::SuperVga, M::Oak, "Oak OTI-067"},
    {"vesa", F::SuperVga, M::Vesa, "VESA BIOS"},
    {"vesa-gran4k", F::SuperVga, M::Vesa, "VESA BIOS with 4 KB window granularity", {.granularityKb = 4}},
    {"vesa-nowinfunc", F::SuperVga, M::Vesa, "VESA BIOS without a window function", {.windowFunction = false}},
    {"vesa-pitch1024", F::SuperVga, M::Vesa, "VESA BIOS with 1024-byte scan lines", {.bytesPerScanLine = 1024}},
    {"vesa-no101", F::SuperVga, M::Vesa, "VESA BIOS without mode 101h (640x480x256)", {.has640x480 = false}},
    {"vesa-lines400", F::SuperVga, M::Vesa, "VESA BIOS that reports 400 lines for 640x480", {.reportedLines = 400}},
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

bool isTestVariant(const Adapter& a) { return a.model == CardModel::Vesa && !(a.vesa == VesaVariant{}); }

bool hasGraphics(const Adapter& a) { return a.family != Family::None && a.family != Family::Monochrome; }

bool hasSuperVgaMode(const Adapter& a) { return a.family == Family::SuperVga && a.vesa.has640x480; }

}  // namespace showpic::display
