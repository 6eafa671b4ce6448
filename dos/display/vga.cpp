// VGA: 640x480 with 16 colours (BIOS mode 0x12) for pictures of up to four
// bits per pixel, 320x200 with 256 colours (mode 0x13) for the others,
// whatever their size.
#include "colour/palette.h"
#include "display/families.h"
#include "display/row_table.h"
#include "display/vga_registers.h"
#include "display/video_modes.h"
#include "platform/bios_services.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr DisplayGeometry PlanarGeometry = {640, 480, 80, GraphicsSegment};
constexpr DisplayGeometry ByteGeometry = {320, 200, 320, GraphicsSegment};
constexpr int16_t PlanarMaxBitsPerPixel = 4;

void setPlanarMode() {
  buildRowOffsets(PlanarGeometry.screenHeight, PlanarGeometry.screenBytesPerLine, 0);
  setVideoMode(ModeVga640x480);
  viewerState.geometry = PlanarGeometry;
  // One-bit pictures keep the BIOS colours: black and white.
  if (!isOneBit(pictureHeader.bitsPerPixel)) setSixteenColourPalette();
}

void setBytePerPixelMode() {
  buildRowOffsets(ByteGeometry.screenHeight, ByteGeometry.screenBytesPerLine, 0);
  setVideoMode(ModeVga320x200);
  loadDacPalette();
  viewerState.geometry = ByteGeometry;
}

}  // namespace

bool setVgaMode() {
  if (pictureHeader.bitsPerPixel > PlanarMaxBitsPerPixel)
    setBytePerPixelMode();
  else
    setPlanarMode();
  return true;
}

}  // namespace viewer
