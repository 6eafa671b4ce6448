// The whole run of the viewer: each stage once, in a fixed order, then the
// exit through DOS. A stage that fails ends the program here with its
// message and exit code.
#include "colour/fade.h"
#include "display/detect_base.h"
#include "display/detect_super_vga.h"
#include "display/display_mode.h"
#include "picture/header.h"
#include "platform/dos_services.h"
#include "transfer/transfer.h"
#include "viewer/exit_codes.h"
#include "viewer/hold.h"
#include "viewer/messages.h"
#include "viewer/parse_switches.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr int16_t PlainVgaWidth = 320;
constexpr int16_t PlainVgaHeight = 200;
constexpr int16_t MaxPlanarBitsPerPixel = 4;

[[noreturn]] void fail(const char* message, uint8_t exitCode) {
  printText(message);
  if (exitCode == ExitNoAdapter) printText(HelpText);
  exitProgram(exitCode);
}

// Only 256-colour pictures larger than the plain VGA's 320x200 screen need
// a Super VGA.
bool needsSuperVga() {
  const PictureHeader& header = pictureHeader;
  return header.bitsPerPixel > MaxPlanarBitsPerPixel && (header.width > PlainVgaWidth || header.height > PlainVgaHeight);
}

// Probes the adapter when no switch named one. The Super VGA probes look
// at VGA registers, so they run on a VGA only: on the other adapters a
// 256-colour picture is refused like any other there, instead of being
// sent to a VGA mode they do not have.
void detectAdapter() {
  const AdapterCode base = detectBaseAdapter();
  if (base == AdapterNone) fail(NoAdapterMessage, ExitNoAdapter);
  if (base != AdapterVga || !needsSuperVga()) return;
  viewerState.adapter = detectSuperVga();
  viewerState.bankedMode = isSuperVga(viewerState.adapter);
}

}  // namespace
}  // namespace viewer

extern "C" [[noreturn]] void runViewer() {
  using namespace viewer;
  computeDataStart();
  parseSwitches();
  // A switch that names the adapter skips every probe.
  if (viewerState.adapter == AdapterNone) detectAdapter();
  if (!setDisplayMode()) fail(WrongAdapterMessage, ExitWrongAdapter);
  transferPicture();
  const bool fades = fadesApply();
  if (fades) fadeIn();
  holdPicture();
  if (fades) fadeOut();
  returnToTextMode();
  exitProgram(viewerState.exitCode);
}
