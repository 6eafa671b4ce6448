// Writes the file layout constants as NASM equates.
//
// The viewer places the entry jump, the picture header and the palette,
// fills in the header's stored values and reads the picture's fields at
// their offsets. It takes every one of those numbers from format/layout.h
// through the include this program writes, so that the layout has one
// source of truth.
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
    {"LayoutFieldWidth", layout::FieldWidth},
    {"LayoutFieldHeight", layout::FieldHeight},
    {"LayoutFieldBytesPerLine", layout::FieldBytesPerLine},
    {"LayoutFieldBitsPerPixel", layout::FieldBitsPerPixel},
    {"LayoutFieldEncoding", layout::FieldEncoding},
    {"LayoutFieldReserved", layout::FieldReserved},
    {"LayoutReservedBytes", layout::ReservedBytes},
    {"LayoutFieldCreatorText", layout::FieldCreatorText},
    {"LayoutCreatorTextBytes", layout::CreatorTextBytes},
    {"LayoutPaletteOffset", layout::PaletteOffset},
    {"LayoutPaletteEntries", layout::PaletteEntries},
    {"LayoutPaletteEntryBytes", layout::PaletteEntryBytes},
    {"LayoutPaletteBytes", layout::PaletteBytes},
    {"LayoutViewerCodeOffset", layout::ViewerCodeOffset},
    {"LayoutStackBytes", layout::StackBytes},
    {"LayoutHeaderSignature", layout::HeaderSignature},
    {"LayoutViewerVersionMajor", layout::ViewerVersionMajor},
    {"LayoutViewerVersionMinor", layout::ViewerVersionMinor},
    {"LayoutEncodingRunLength", layout::EncodingRunLength},
    {"LayoutOneBitPerPixel", static_cast<unsigned>(layout::OneBitPerPixel)},
    {"LayoutMinPlanarBitsPerPixel", static_cast<unsigned>(layout::MinPlanarBitsPerPixel)},
    {"LayoutMaxPlanarBitsPerPixel", static_cast<unsigned>(layout::MaxPlanarBitsPerPixel)},
    {"LayoutBytePerPixelBits", static_cast<unsigned>(layout::BytePerPixelBits)},
    {"LayoutRunFlagMask", layout::RunFlagMask},
    {"LayoutRunCountMask", layout::RunCountMask},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.inc\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "; Generated from format/layout.h; do not edit.\n");
  for (const Symbol& symbol : Symbols) std::fprintf(out, "%-32s equ 0x%X\n", symbol.name, symbol.value);
  std::fprintf(out, "%%define LayoutCreatorText \"%s\"\n", layout::CreatorText);
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
