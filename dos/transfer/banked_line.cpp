#include "transfer/banked_line.h"

#include "display/bank_switch.h"
#include "transfer/line.h"
#include "transfer/run_line.h"

namespace viewer {
namespace {

// Stores byte by byte; where the offset wraps to 0 the row goes on at the
// start of the next bank.
void storeAcrossBanks(LineSink& sink, uint8_t value, uint8_t count) {
  while (count--) {
    farWrite8(sink.at.segment, sink.at.offset, value);
    if (++sink.at.offset == 0) selectBank(static_cast<uint8_t>(viewerState.currentBank + 1));
  }
}

}  // namespace

void transferBankedLine(FarAddress& source, const BankedRowEntry& entry) {
  selectBank(entry.bank);
  const FarAddress destination = {entry.offset, viewerState.geometry.videoSegment};
  if (!entry.crossesBank) {
    transferLine(source, destination);
    return;
  }
  LineSink sink{destination, storeAcrossBanks};
  if (pictureHeader.encoding == layout::EncodingRunLength) {
    decodeRunLine(source, sink);
    return;
  }
  const LineCounts& counts = viewerState.lineCounts;
  const FarAddress lineStart = source;
  for (int16_t stored = 0; stored < counts.storeBytes; ++stored) storeAcrossBanks(sink, nextSourceByte(source), 1);
  source.offset = static_cast<uint16_t>(lineStart.offset + counts.lineBytes);
}

}  // namespace viewer
