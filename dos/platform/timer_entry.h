// The entry of the timer-tick interrupt (INT 1Ch) while the viewer has it
// hooked.
#pragma once

namespace viewer {

// The address to put into the interrupt vector. It saves every register,
// switches to the viewer's segment and to a stack of its own (DOS may run
// hardware interrupts on a stack elsewhere, and the compiled code needs
// SS = DS), calls timerTickHook(), restores everything and returns from the
// interrupt.
extern "C" void timerTickEntry();

// Provided by the viewer: the work done at each tick.
extern "C" void timerTickHook();

}  // namespace viewer
