// ViewerState: everything the viewer knows during a run, in one record.
//
// Every stage reads and writes it directly; nothing is allocated or freed.
// Its initial values are part of the image (DOS does not clear memory).
// The timer hook shares tickCountdown and exitCode with the hold loop,
// hence their volatile.
#pragma once

#include <stdint.h>

#include "display/adapter.h"
#include "picture/header.h"
#include "platform/far_memory.h"

namespace viewer {

struct DisplayGeometry {
  uint16_t screenWidth;
  uint16_t screenHeight;
  uint16_t screenBytesPerLine;
  uint16_t videoSegment;
};

// A row's place in a banked 640x480 mode: its offset in the 64 KB window,
// the bank that holds its first byte, and whether it may run past the end
// of that bank.
struct BankedRowEntry {
  uint16_t offset;
  uint8_t bank;
  uint8_t crossesBank;
};
static_assert(sizeof(BankedRowEntry) == 4);

inline constexpr unsigned RowTableBytes = 1920;

// The start of every screen row, looked up once per row by the transfer.
// bankedMode tells which form is in use.
union RowAddressTable {
  uint16_t offsets[RowTableBytes / sizeof(uint16_t)];
  BankedRowEntry banked[RowTableBytes / sizeof(BankedRowEntry)];
};
static_assert(sizeof(RowAddressTable) == RowTableBytes);

struct LineCounts {
  int16_t storeBytes;   // bytes stored per line or plane line: the clip to the screen
  int16_t lineBytes;    // decoded length of a line or plane line
  uint16_t rowAdvance;  // from one row's data to the next
};

inline constexpr unsigned VbeInfoBytes = 256;

struct ViewerState {
  AdapterCode adapter = AdapterNone;
  bool bankedMode = false;  // set exactly when adapter is a Super VGA code
  bool stayInGraphics = false;
  bool fadeEnabled = false;
  uint16_t keyEndsHold = 0;  // any non-zero value: a key ends a timed hold
  int16_t holdSeconds = -1;  // -1 wait for a key, 0 no hold, else seconds
  volatile uint8_t exitCode = 0;

  volatile uint16_t tickCountdown = 0;
  FarAddress savedTickVector = {};

  uint16_t currentBank = 0xFFFF;  // no bank selected yet
  uint16_t atiExtendedPort = 0;
  uint16_t vesaGranularityShift = 0;
  FarAddress vesaWindowFunction = {};  // segment 0: none
  uint8_t vbeControllerInfo[VbeInfoBytes] = {};
  uint8_t vbeModeInfo[VbeInfoBytes] = {};

  DisplayGeometry geometry = {};
  RowAddressTable rowTable = {};

  LineCounts lineCounts = {};
  int16_t currentRow = 0;
  FarAddress sourcePosition = {};

  // The colours shown during a fade; black until a fade writes it.
  PaletteEntry workingPalette[layout::PaletteEntries] = {};
};

extern ViewerState viewerState;

}  // namespace viewer
