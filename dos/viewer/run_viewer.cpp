// The whole run of the viewer: each stage once, in a fixed order, then the
// exit through DOS. A stage that fails ends the program here with its
// message and exit code.
#include "picture/header.h"
#include "platform/dos_services.h"
#include "viewer/exit_codes.h"
#include "viewer/messages.h"
#include "viewer/parse_switches.h"
#include "viewer/state.h"

extern "C" [[noreturn]] void runViewer() {
  using namespace viewer;
  computeDataStart();
  parseSwitches();
  exitProgram(viewerState.exitCode);
}
