#include "transfer/transfer.h"

#include "display/vga_registers.h"
#include "platform/cpu.h"
#include "transfer/banked_line.h"
#include "transfer/line.h"
#include "transfer/plane_mask.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr unsigned PixelsPerByteShift = 3;

int16_t smaller(int16_t a, int16_t b) { return a < b ? a : b; }

// One-bit and byte-per-pixel lines are bytesPerLine long; the plane lines
// of planar pictures follow from the width alone.
void setUpLineCounts() {
  const PictureHeader& header = pictureHeader;
  LineCounts& counts = viewerState.lineCounts;
  counts.lineBytes = header.bytesPerLine;
  if (isPlanar(header.bitsPerPixel))
    counts.lineBytes = static_cast<int16_t>(static_cast<uint16_t>(header.width + 7) >> PixelsPerByteShift);
  counts.storeBytes = smaller(counts.lineBytes, static_cast<int16_t>(viewerState.geometry.screenBytesPerLine));
}

// The data is read through a 16-bit offset: each row starts from a segment
// moved up to its own start, so only a row (plus at most 15 bytes) has to
// fit in 64 KB, not the whole picture.
FarAddress nextRowStart(FarAddress rowStart, uint16_t rowAdvance) {
  return {static_cast<uint16_t>((rowStart.offset & 0x0F) + rowAdvance),
          static_cast<uint16_t>(rowStart.segment + (rowStart.offset >> 4))};
}

void transferRow(FarAddress& source, int16_t row) {
  const ViewerState& state = viewerState;
  // A banked mode takes one line a row, whatever the depth.
  if (state.bankedMode) {
    transferBankedLine(source, state.rowTable.banked[row]);
    return;
  }
  const VideoCursor destination = {{state.rowTable.offsets[row], state.geometry.videoSegment}, false};
  const int16_t bitsPerPixel = pictureHeader.bitsPerPixel;
  if (!isPlanar(bitsPerPixel)) {
    // The Map Mask stays at all planes, as the mode set left it: in the
    // 16-colour modes a one-bit line reaches every plane.
    transferLine(source, destination);
    return;
  }
  for (int16_t plane = 0; plane < bitsPerPixel; ++plane) {
    setPlaneMask(static_cast<uint8_t>(1 << plane));
    transferLine(source, destination);
  }
}

// Planar rows leave the Map Mask at their last plane; the picture hands
// the adapter back with all planes enabled, as the mode set left them.
bool leavesPlaneMaskSet() { return !viewerState.bankedMode && isPlanar(pictureHeader.bitsPerPixel); }

}  // namespace

void transferPicture() {
  ViewerState& state = viewerState;
  setUpLineCounts();
  state.sourcePosition = {pictureHeader.dataOffset, codeSegment()};
  const int16_t screenRows = static_cast<int16_t>(state.geometry.screenHeight);
  int16_t rowsLeft = pictureHeader.height;
  for (state.currentRow = 0; state.currentRow < screenRows && rowsLeft > 0; ++state.currentRow, --rowsLeft) {
    FarAddress source = state.sourcePosition;
    transferRow(source, state.currentRow);
    state.lineCounts.rowAdvance = static_cast<uint16_t>(source.offset - state.sourcePosition.offset);
    state.sourcePosition = nextRowStart(state.sourcePosition, state.lineCounts.rowAdvance);
  }
  if (state.currentRow > 0 && leavesPlaneMaskSet()) setPlaneMask(MapMaskAllPlanes);
}

}  // namespace viewer
