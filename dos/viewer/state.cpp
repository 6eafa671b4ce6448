#include "viewer/state.h"

namespace viewer {

constinit ViewerState viewerState;

}  // namespace viewer
