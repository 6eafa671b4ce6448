#include "platform/interrupt_call.h"

namespace viewer {

Registers serviceCall(uint8_t vector, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t di) {
  Registers registers = registersForCall();
  registers.ax = ax;
  registers.bx = bx;
  registers.cx = cx;
  registers.dx = dx;
  registers.di = di;
  interruptCall(vector, registers);
  return registers;
}

void serviceCallWithoutResult(uint8_t vector, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  serviceCall(vector, ax, bx, cx, dx);
}

}  // namespace viewer
