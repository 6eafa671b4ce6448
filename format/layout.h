// Where everything sits in a self-displaying picture.
//
// This header is the single description of the file's layout. The host
// library that composes and parses files includes it; the DOS viewer (8086
// assembly) takes its numbers through the NASM include that
// dos/tools/layout_symbols.cpp writes from it. Offsets are image offsets
// unless named otherwise: they count from the first byte behind the 64-byte
// executable header, which is where DOS places the program and where the
// viewer's code segment starts.
#pragma once

namespace showpic::layout {

// --- The executable (MZ) header in front of the load image -------------
inline constexpr unsigned ExeHeaderBytes = 64;
inline constexpr unsigned ExeHeaderParagraphs = ExeHeaderBytes / 16;
inline constexpr unsigned ExePageBytes = 512;
inline constexpr unsigned ExeSignature = 0x5A4D;  // "MZ", little-endian
inline constexpr unsigned ExeMaxExtraParagraphs = 0xFFFF;
inline constexpr unsigned ExeRelocationTableOffset = 0x40;

// File offsets of the MZ header fields.
inline constexpr unsigned ExeFieldSignature = 0x00;
inline constexpr unsigned ExeFieldLastPageBytes = 0x02;
inline constexpr unsigned ExeFieldPages = 0x04;
inline constexpr unsigned ExeFieldRelocations = 0x06;
inline constexpr unsigned ExeFieldHeaderParagraphs = 0x08;
inline constexpr unsigned ExeFieldMinExtra = 0x0A;
inline constexpr unsigned ExeFieldMaxExtra = 0x0C;
inline constexpr unsigned ExeFieldInitialSs = 0x0E;
inline constexpr unsigned ExeFieldInitialSp = 0x10;
inline constexpr unsigned ExeFieldChecksum = 0x12;
inline constexpr unsigned ExeFieldInitialIp = 0x14;
inline constexpr unsigned ExeFieldInitialCs = 0x16;
inline constexpr unsigned ExeFieldRelocationTable = 0x18;
inline constexpr unsigned ExeFieldOverlay = 0x1A;
// The fixed fields, up to and including the overlay number.
inline constexpr unsigned ExeFixedHeaderBytes = 0x1C;

// --- Regions of the load image -------------------------------------------
inline constexpr unsigned EntryJumpOffset = 0x00;  // E9 disp16
inline constexpr unsigned EntryJumpBytes = 3;
inline constexpr unsigned EntryJumpOpcode = 0xE9;
inline constexpr unsigned HeaderOffset = 0x03;
inline constexpr unsigned HeaderBytes = 51;
inline constexpr unsigned PaletteOffset = 0x36;
inline constexpr unsigned PaletteEntries = 256;
inline constexpr unsigned PaletteEntryBytes = 3;
inline constexpr unsigned PaletteBytes = PaletteEntries * PaletteEntryBytes;
inline constexpr unsigned ViewerCodeOffset = PaletteOffset + PaletteBytes;  // 0x336
inline constexpr unsigned StackBytes = 512;

static_assert(HeaderOffset + HeaderBytes == PaletteOffset);
static_assert(ViewerCodeOffset == 0x336);

// --- Picture header fields (image offsets) -------------------------------
inline constexpr unsigned FieldSignature = 0x03;
inline constexpr unsigned FieldVersionMajor = 0x05;
inline constexpr unsigned FieldVersionMinor = 0x07;
inline constexpr unsigned FieldDataOffset = 0x09;
inline constexpr unsigned FieldWidth = 0x0B;
inline constexpr unsigned FieldHeight = 0x0D;
inline constexpr unsigned FieldBytesPerLine = 0x0F;
inline constexpr unsigned FieldBitsPerPixel = 0x11;
inline constexpr unsigned FieldEncoding = 0x13;
inline constexpr unsigned FieldReserved = 0x15;
inline constexpr unsigned ReservedBytes = 8;
inline constexpr unsigned FieldCreatorText = 0x1D;
inline constexpr unsigned CreatorTextBytes = 25;

static_assert(FieldCreatorText + CreatorTextBytes == PaletteOffset);

// --- Header values ----------------------------------------------------------
inline constexpr unsigned HeaderSignature = 0xA7CE;
inline constexpr unsigned ViewerVersionMajor = 1;
inline constexpr unsigned ViewerVersionMinor = 5;
inline constexpr unsigned EncodingRaw = 1;
inline constexpr unsigned EncodingRunLength = 2;  // any other value means raw
// What this maker writes into the creator text, NUL-padded to its 25 bytes.
inline constexpr char CreatorText[] = "showpic";
static_assert(sizeof(CreatorText) <= CreatorTextBytes);

// --- Executable header values that follow from the layout -----------------
// DOS starts the program at the entry jump, CS:IP = 0000:0000 relative to
// the load image, with SS:SP at the data start: the stack area sits right
// below the picture data and grows away from it.
inline constexpr unsigned ExeInitialIp = EntryJumpOffset;
inline constexpr unsigned ExeInitialCs = 0;
inline constexpr unsigned ExeInitialSp = StackBytes;
inline constexpr unsigned ExeMinExtraParagraphs = 0;
inline constexpr unsigned ExeMaxPages = 0xFFFF;  // a 16-bit page count

// --- Picture header value ranges --------------------------------------------
// Width and height are compared as signed 16-bit numbers by the viewer.
inline constexpr int MinPictureDimension = 1;
inline constexpr int MaxPictureDimension = 32767;
inline constexpr int OneBitPerPixel = 1;
inline constexpr int MinPlanarBitsPerPixel = 2;
inline constexpr int MaxPlanarBitsPerPixel = 4;
inline constexpr int BytePerPixelBits = 8;
inline constexpr unsigned PixelsPerByte = 8;  // one-bit and plane lines: bit 7 leftmost

// --- Picture data limits -----------------------------------------------------
// A stored row (all its plane lines, encoded) may take at most this many
// bytes: the viewer walks the data with a 16-bit offset renormalised once
// per row, so a row plus the row before it must fit in one 64 KB window.
inline constexpr unsigned MaxRowBytes = 32760;

// --- Run-length byte code ---------------------------------------------------
inline constexpr unsigned RunFlagMask = 0xC0;   // both top bits set: a run
inline constexpr unsigned RunCountMask = 0x3F;  // run length 1..63
inline constexpr unsigned MaxRunLength = 63;

// The picture data starts behind the viewer and its 512-byte stack, on a
// paragraph boundary, so that the stack segment can sit right below it.
constexpr unsigned dataStartFor(unsigned viewerEnd) { return (viewerEnd + StackBytes + 15u) & ~15u; }
// The value a maker stores in the header's data offset field: the start
// before the paragraph alignment, which the viewer redoes at start-up.
constexpr unsigned storedDataOffsetFor(unsigned viewerEnd) { return viewerEnd + StackBytes; }

static_assert(dataStartFor(0x267E) == 0x2880);
static_assert(dataStartFor(0x2680) == 0x2880);

}  // namespace showpic::layout
