#include "display/display_mode.h"

#include "display/families.h"
#include "display/video_modes.h"
#include "platform/bios_services.h"
#include "viewer/state.h"

namespace viewer {

bool setDisplayMode() {
  if (isSuperVga(viewerState.adapter)) return setSuperVgaMode();
  switch (viewerState.adapter) {
    case AdapterCga:
      return setCgaMode();
    case AdapterEga:
      return setEgaMode();
    case AdapterVga:
      return setVgaMode();
    case AdapterHercules:
      return setHerculesMode();
    default:
      return false;  // no adapter, or a code the viewer does not know
  }
}

void returnToTextMode() {
  if (viewerState.stayInGraphics) return;
  if (viewerState.adapter == AdapterHercules)
    returnHerculesToText();
  else
    setVideoMode(ModeColourText);
}

}  // namespace viewer
