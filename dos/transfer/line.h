#pragma once

#include "platform/far_memory.h"
#include "transfer/video_cursor.h"

namespace viewer {

// Moves one line or plane line from `source` into video memory at
// `cursor`, raw or run-length by the picture's encoding. `source` ends
// where the next line begins.
void transferLine(FarAddress& source, VideoCursor cursor);

}  // namespace viewer
