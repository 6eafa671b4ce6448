// CGA: 640x200 with two colours (BIOS mode 6), rows interleaved over two
// banks.
#include "display/families.h"
#include "display/row_table.h"
#include "display/video_modes.h"
#include "platform/bios_services.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr DisplayGeometry CgaGeometry = {640, 200, 80, CgaSegment};
constexpr uint8_t CgaInterleaveShift = 1;

}  // namespace

bool setCgaMode() {
  if (!isOneBit(pictureHeader.bitsPerPixel)) return false;
  buildRowOffsets(CgaGeometry.screenHeight, CgaGeometry.screenBytesPerLine, CgaInterleaveShift);
  viewerState.geometry = CgaGeometry;
  setVideoMode(ModeCga640x200);
  return true;
}

}  // namespace viewer
