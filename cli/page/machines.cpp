/*
 * Keeps the constant table of PCs a page can offer and answers lookups from it: by id, by the
 * picture's needs, or as JSON for the page's script. The pointers and the span it hands out refer
 * to that static table, so callers may keep them for the whole run. The table's order is the order
 * of preference, since the search for a picture's machine stops at the first match.
 */
#include "cli/page/machines.h"

#include <array>

#include "display/screen.h"

namespace showpic::cli::page {

namespace {

using pcsim::CpuModel;

// cycles: DOSBox-X's emulated instructions a millisecond, near what each
// PC executed (an 8088 at 4.77 MHz some 0.3 million instructions a second,
// an 8 MHz 286 about 1.2 million, a 25 MHz 386 and a 66 MHz 486 far more).
constexpr std::array Machines{
    PageMachine{"xt-cga", "IBM PC/XT: 8088, CGA", "cga", CpuModel::I8086, "cga", "8086", 300},
    PageMachine{"xt-hercules", "IBM PC/XT: 8088, Hercules", "hercules", CpuModel::I8086, "hercules", "8086", 300},
    PageMachine{"at-ega", "IBM AT: 286, EGA", "ega", CpuModel::I286, "ega", "286", 1200},
    PageMachine{"386-cga", "386: CGA", "cga", CpuModel::I386, "cga", "386", 8000},
    PageMachine{"386-hercules", "386: Hercules", "hercules", CpuModel::I386, "hercules", "386", 8000},
    PageMachine{"386-ega", "386: EGA", "ega", CpuModel::I386, "ega", "386", 8000},
    PageMachine{"386-vga", "386: VGA", "vga", CpuModel::I386, "vgaonly", "386", 8000},
    PageMachine{"486-vesa", "486: Super VGA with VESA (S3)", "vesa", CpuModel::I386, "svga_s3", "486", 30000},
    PageMachine{"486-tseng", "486: Super VGA, Tseng ET4000", "tseng", CpuModel::I386, "svga_et4000", "486", 30000},
    PageMachine{"486-paradise", "486: Super VGA, Paradise", "paradise", CpuModel::I386, "svga_paradise", "486", 30000},
};

}  // namespace

std::span<const PageMachine> pageMachines() { return Machines; }

const PageMachine* findPageMachine(std::string_view id) {
  for (const PageMachine& m : Machines)
    if (m.id == id) return &m;
  return nullptr;
}

// The card is checked before showsOn because pagePicture's showsOn runs the program in the
// simulated PC, at a cost against its budget. No call follows the one that returns true, so the
// screen pagePicture captured there belongs to the returned machine. Every adapter name in the
// table must be known to findAdapter, whose result is dereferenced.
const PageMachine* machineFor(const format::PictureHeader& header, const ShowsOn& showsOn) {
  for (const PageMachine& m : Machines)
    if (display::showsWhole(*display::findAdapter(m.adapter), header) && showsOn(m)) return &m;
  return nullptr;
}

nlohmann::ordered_json machinesJson() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const PageMachine& m : Machines)
    list.push_back({{"id", m.id},
                    {"label", m.label},
                    {"dosbox", m.dosboxMachine},
                    {"cputype", m.dosboxCpu},
                    {"cycles", m.cycles}});
  return list;
}

}  // namespace showpic::cli::page
