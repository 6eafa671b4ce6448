#pragma once

namespace viewer {

// Returns once the display is not in vertical retrace; it never waits for
// a retrace to begin. Interrupts are off while it looks.
void waitRetraceEnd();

}  // namespace viewer
