#include "platform/dos_services.h"

#include "platform/interrupt_call.h"

namespace viewer {
namespace {

constexpr uint8_t DosVector = 0x21;
constexpr uint8_t PrintString = 0x09;
constexpr uint8_t SetVector = 0x25;
constexpr uint8_t GetVector = 0x35;
constexpr uint8_t EndProgram = 0x4C;
constexpr uint8_t GetPrefixSegment = 0x62;

}  // namespace

void printText(const char* text) { serviceCall(DosVector, byteRegisterPair(PrintString, 0), 0, 0, nearOffset(text)); }

void exitProgram(uint8_t exitCode) {
  serviceCall(DosVector, byteRegisterPair(EndProgram, exitCode));
  __builtin_unreachable();
}

uint16_t programSegmentPrefix() { return serviceCall(DosVector, byteRegisterPair(GetPrefixSegment, 0)).bx; }

FarAddress interruptVector(uint8_t vector) {
  const Registers& registers = serviceCall(DosVector, byteRegisterPair(GetVector, vector));
  return {registers.bx, registers.es};
}

// DOS takes the handler in DS:DX.
void setInterruptVector(uint8_t vector, FarAddress handler) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(SetVector, vector);
  registers.ds = handler.segment;
  registers.dx = handler.offset;
  interruptCall(DosVector, registers);
}

}  // namespace viewer
