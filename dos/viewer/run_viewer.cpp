// The whole run of the viewer: each stage once, in a fixed order, then the
// exit through DOS. A stage that fails ends the program here with its
// message and exit code.
#include "colour/fade.h"
#include "display/detect_base.h"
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

[[noreturn]] void fail(const char* message, uint8_t exitCode) {
  printText(message);
  if (exitCode == ExitNoAdapter) printText(HelpText);
  exitProgram(exitCode);
}

}  // namespace
}  // namespace viewer

extern "C" [[noreturn]] void runViewer() {
  using namespace viewer;
  computeDataStart();
  parseSwitches();
  // A switch that names the adapter skips every probe.
  if (viewerState.adapter == AdapterNone && detectBaseAdapter() == AdapterNone) fail(NoAdapterMessage, ExitNoAdapter);
  if (!setDisplayMode()) fail(WrongAdapterMessage, ExitWrongAdapter);
  transferPicture();
  const bool fades = fadesApply();
  if (fades) fadeIn();
  holdPicture();
  if (fades) fadeOut();
  returnToTextMode();
  exitProgram(viewerState.exitCode);
}
