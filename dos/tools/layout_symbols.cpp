// Writes the file layout constants as GNU ld symbol assignments.
//
// The viewer's linker script places the entry jump, the picture header and
// the palette, and fills in the header's stored values. It takes every one
// of those numbers from format/layout.h through the file this program
// writes, so that the layout has one source of truth.
#include <cstdio>

#include "format/layout.h"

namespace {

struct Symbol {
  const char* name;
  unsigned value;
};

namespace layout = showpic::layout;

constexpr Symbol Symbols[] = {
    {"LayoutEntryJumpOffset", layout::EntryJumpOffset},
    {"LayoutEntryJumpBytes", layout::EntryJumpBytes},
    {"LayoutEntryJumpOpcode", layout::EntryJumpOpcode},
    {"LayoutHeaderOffset", layout::HeaderOffset},
    {"LayoutHeaderBytes", layout::HeaderBytes},
    {"LayoutFieldSignature", layout::FieldSignature},
    {"LayoutFieldVersionMajor", layout::FieldVersionMajor},
    {"LayoutFieldVersionMinor", layout::FieldVersionMinor},
    {"LayoutFieldDataOffset", layout::FieldDataOffset},
    {"LayoutFieldCreatorText", layout::FieldCreatorText},
    {"LayoutCreatorTextBytes", layout::CreatorTextBytes},
    {"LayoutPaletteOffset", layout::PaletteOffset},
    {"LayoutPaletteBytes", layout::PaletteBytes},
    {"LayoutViewerCodeOffset", layout::ViewerCodeOffset},
    {"LayoutStackBytes", layout::StackBytes},
    {"LayoutHeaderSignature", layout::HeaderSignature},
    {"LayoutViewerVersionMajor", layout::ViewerVersionMajor},
    {"LayoutViewerVersionMinor", layout::ViewerVersionMinor},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.ld\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "/* Generated from format/layout.h; do not edit. */\n");
  for (const Symbol& symbol : Symbols) std::fprintf(out, "%s = 0x%X;\n", symbol.name, symbol.value);
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
