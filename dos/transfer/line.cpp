#include "transfer/line.h"

#include "transfer/run_line.h"
#include "viewer/state.h"

namespace viewer {
namespace {

struct WindowSink {
  FarAddress at;
  void store(uint8_t value, uint8_t count) {
    farFill8(at, value, count);
    at.offset = static_cast<uint16_t>(at.offset + count);
  }
};

}  // namespace

void transferLine(FarAddress& source, FarAddress destination) {
  const LineCounts& counts = viewerState.lineCounts;
  if (pictureHeader.encoding == layout::EncodingRunLength) {
    WindowSink sink{destination};
    decodeRunLine(source, sink);
    return;
  }
  if (counts.storeBytes > 0) farCopy(destination, source, static_cast<uint16_t>(counts.storeBytes));
  source.offset = static_cast<uint16_t>(source.offset + counts.lineBytes);
}

}  // namespace viewer
