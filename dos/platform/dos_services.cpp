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

Registers dosCall(Registers registers) {
  interruptCall(DosVector, registers);
  return registers;
}

}  // namespace

void printText(const char* text) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(PrintString, 0);
  registers.dx = nearOffset(text);
  dosCall(registers);
}

void exitProgram(uint8_t exitCode) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(EndProgram, exitCode);
  dosCall(registers);
  __builtin_unreachable();
}

uint16_t programSegmentPrefix() {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(GetPrefixSegment, 0);
  return dosCall(registers).bx;
}

FarAddress interruptVector(uint8_t vector) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(GetVector, vector);
  registers = dosCall(registers);
  return {registers.bx, registers.es};
}

void setInterruptVector(uint8_t vector, FarAddress handler) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(SetVector, vector);
  registers.ds = handler.segment;
  registers.dx = handler.offset;
  dosCall(registers);
}

}  // namespace viewer
