#include "platform/interrupt_call.h"

namespace viewer {
namespace {

Registers serviceRegisters;

}  // namespace

const Registers& serviceCall(uint8_t vector, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t di) {
  serviceRegisters = registersForCall();
  serviceRegisters.ax = ax;
  serviceRegisters.bx = bx;
  serviceRegisters.cx = cx;
  serviceRegisters.dx = dx;
  serviceRegisters.di = di;
  interruptCall(vector, serviceRegisters);
  return serviceRegisters;
}

}  // namespace viewer
