#include "transfer/line.h"

#include "transfer/run_line.h"
#include "viewer/state.h"

namespace viewer {
namespace {

void storeInWindow(LineSink& sink, uint8_t value, uint8_t count) {
  farFill8(sink.at, value, count);
  sink.at.offset = static_cast<uint16_t>(sink.at.offset + count);
}

}  // namespace

void transferLine(FarAddress& source, FarAddress destination) {
  const LineCounts& counts = viewerState.lineCounts;
  if (pictureHeader.encoding == layout::EncodingRunLength) {
    LineSink sink{destination, storeInWindow};
    decodeRunLine(source, sink);
    return;
  }
  if (counts.storeBytes > 0) farCopy(destination, source, static_cast<uint16_t>(counts.storeBytes));
  source.offset = static_cast<uint16_t>(source.offset + counts.lineBytes);
}

}  // namespace viewer
