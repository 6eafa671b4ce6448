// The picture header and palette in the load image, and where the picture
// data starts. The linker script places both at their fixed offsets; the
// maker fills them in, so the compiler must not assume their contents:
// they are known here only as external objects.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "format/layout.h"

namespace viewer {

namespace layout = showpic::layout;

struct PaletteEntry {
  uint8_t red, green, blue;
};
static_assert(sizeof(PaletteEntry) == layout::PaletteEntryBytes);

struct [[gnu::packed]] PictureHeader {
  uint16_t signature;
  uint16_t viewerVersionMajor;
  uint16_t viewerVersionMinor;
  uint16_t dataOffset;  // the data start, once computeDataStart has run
  int16_t width;
  int16_t height;
  int16_t bytesPerLine;
  int16_t bitsPerPixel;
  uint16_t encoding;
  uint8_t reserved[layout::ReservedBytes];
  char creatorText[layout::CreatorTextBytes];
};

#define VIEWER_HEADER_FIELD_AT(field, place) \
  static_assert(offsetof(PictureHeader, field) == layout::place - layout::HeaderOffset)
VIEWER_HEADER_FIELD_AT(signature, FieldSignature);
VIEWER_HEADER_FIELD_AT(viewerVersionMajor, FieldVersionMajor);
VIEWER_HEADER_FIELD_AT(viewerVersionMinor, FieldVersionMinor);
VIEWER_HEADER_FIELD_AT(dataOffset, FieldDataOffset);
VIEWER_HEADER_FIELD_AT(width, FieldWidth);
VIEWER_HEADER_FIELD_AT(height, FieldHeight);
VIEWER_HEADER_FIELD_AT(bytesPerLine, FieldBytesPerLine);
VIEWER_HEADER_FIELD_AT(bitsPerPixel, FieldBitsPerPixel);
VIEWER_HEADER_FIELD_AT(encoding, FieldEncoding);
VIEWER_HEADER_FIELD_AT(reserved, FieldReserved);
VIEWER_HEADER_FIELD_AT(creatorText, FieldCreatorText);
#undef VIEWER_HEADER_FIELD_AT
static_assert(sizeof(PictureHeader) == layout::HeaderBytes);

// The three kinds of picture, by bits per pixel.
inline bool isOneBit(int16_t bitsPerPixel) { return bitsPerPixel == 1; }
inline bool isPlanar(int16_t bitsPerPixel) { return bitsPerPixel >= 2 && bitsPerPixel <= 4; }

}  // namespace viewer

// Placed by the linker script.
extern "C" viewer::PictureHeader pictureHeader;
extern "C" const viewer::PaletteEntry picturePalette[viewer::layout::PaletteEntries];
extern "C" const char viewerEnd[];

namespace viewer {

// Sets dataOffset to the data start: viewerEnd plus the stack area, on the
// next paragraph boundary. The value the file holds is never used.
void computeDataStart();

}  // namespace viewer
