#include "transfer/line.h"

#include "transfer/run_line.h"
#include "viewer/state.h"

namespace viewer {

void transferLine(FarAddress& source, VideoCursor cursor) {
  if (pictureHeader.encoding == layout::EncodingRunLength) {
    decodeRunLine(source, cursor);
    return;
  }
  const LineCounts& counts = viewerState.lineCounts;
  if (counts.storeBytes > 0) {
    const uint16_t stored = static_cast<uint16_t>(counts.storeBytes);
    FarAddress from = source;
    if (cursor.acrossBanks)
      storeVideoCopy(cursor, from, stored);
    else
      farCopy(cursor.at, from, stored);
  }
  source.offset = static_cast<uint16_t>(source.offset + counts.lineBytes);
}

}  // namespace viewer
