// EGA: 640x350 with 16 colours (BIOS mode 0x10), four planes.
#include "colour/palette.h"
#include "display/families.h"
#include "display/row_table.h"
#include "display/vga_registers.h"
#include "display/video_modes.h"
#include "platform/bios_services.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr DisplayGeometry EgaGeometry = {640, 350, 80, GraphicsSegment};
constexpr int16_t EgaMaxBitsPerPixel = 4;

}  // namespace

bool setEgaMode() {
  if (pictureHeader.bitsPerPixel > EgaMaxBitsPerPixel) return false;
  buildRowOffsets(EgaGeometry.screenHeight, EgaGeometry.screenBytesPerLine, 0);
  setVideoMode(ModeEga640x350);
  viewerState.geometry = EgaGeometry;
  // One-bit pictures keep the BIOS colours: black and white.
  if (!isOneBit(pictureHeader.bitsPerPixel)) setSixteenColourPalette();
  return true;
}

}  // namespace viewer
