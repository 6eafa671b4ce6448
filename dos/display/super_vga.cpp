// The 640x480 256-colour modes of the Super VGA chips and of the VESA BIOS
// extension: 640 bytes a row over five 64 KB banks.
#include "colour/palette.h"
#include "display/banked_rows.h"
#include "display/families.h"
#include "display/super_vga_registers.h"
#include "display/vga_registers.h"
#include "platform/bios_services.h"
#include "platform/far_memory.h"
#include "platform/interrupt_call.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr DisplayGeometry SuperVgaGeometry = {640, 480, 640, GraphicsSegment};
constexpr uint16_t NoBankSelected = 0xFFFF;

uint16_t infoWord(const uint8_t* block, unsigned offset) {
  return static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
}

// The five chips: the adapter code is the BIOS mode number.
void setChipMode() {
  ViewerState& state = viewerState;
  setVideoMode(static_cast<uint8_t>(state.adapter));
  if (state.adapter == AdapterAti) state.atiExtendedPort = farRead16(VideoBiosSegment, AtiExtendedPortOffset);
  loadDacPalette();
  state.geometry = SuperVgaGeometry;
  buildBankedRowTable(SuperVgaGeometry.screenHeight, SuperVgaGeometry.screenWidth);
}

bool setVesaMode() {
  ViewerState& state = viewerState;
  if (serviceCall(VideoBiosVector, VbeControllerInformation, 0, 0, 0, nearOffset(state.vbeControllerInfo)).ax !=
      VbeSupported)
    return false;
  // A VESA BIOS that lacks the mode refuses to set it and leaves the text
  // screen as it was: drawing on would put the picture nowhere and the
  // picture's colours into the text screen, and report success.
  if (serviceCall(VideoBiosVector, VbeSetMode, VbeMode640x480x256).ax != VbeSupported) return false;
  loadDacPalette();
  const uint8_t* const info = state.vbeModeInfo;
  serviceCall(VideoBiosVector, VbeModeInformation, 0, VbeMode640x480x256, 0, nearOffset(info));
  state.vesaGranularityShift = computeGranularityShift(infoWord(info, VbeWinSize), infoWord(info, VbeWinGranularity));
  state.vesaWindowFunction = {infoWord(info, VbeWinFuncPointer), infoWord(info, VbeWinFuncPointer + 2)};
  uint16_t rows = infoWord(info, VbeYResolution);
  if (rows > SuperVgaGeometry.screenHeight) rows = SuperVgaGeometry.screenHeight;
  // The row stride lives only in the table; the geometry stays 640 wide.
  buildBankedRowTable(rows, infoWord(info, VbeBytesPerScanLine));
  state.currentBank = NoBankSelected;
  state.geometry = SuperVgaGeometry;
  return true;
}

}  // namespace

bool setSuperVgaMode() {
  if (viewerState.adapter == AdapterVesa) return setVesaMode();
  setChipMode();
  return true;
}

}  // namespace viewer
