#include "platform/bios_services.h"

#include "platform/far_memory.h"
#include "platform/interrupt_call.h"

namespace viewer {
namespace {

constexpr uint8_t SetMode = 0x00;
constexpr uint8_t GetMode = 0x0F;
constexpr uint8_t PaletteFunctions = 0x10;
constexpr uint8_t SetAttributeRegisterFunction = 0x00;
constexpr uint8_t SetDacRegisterFunction = 0x10;
constexpr uint8_t StateInformation = 0x1B;

constexpr uint8_t KeyboardVector = 0x16;
constexpr uint8_t ReadKeyFunction = 0x00;
constexpr uint8_t KeyStatusFunction = 0x01;

constexpr uint8_t TimeOfDayVector = 0x1A;
constexpr uint8_t ReadTickCount = 0x00;

Registers call(uint8_t vector, uint16_t ax) {
  Registers registers = registersForCall();
  registers.ax = ax;
  interruptCall(vector, registers);
  return registers;
}

}  // namespace

void setVideoMode(uint8_t mode) { call(VideoBiosVector, byteRegisterPair(SetMode, mode)); }

uint8_t currentVideoMode() { return call(VideoBiosVector, byteRegisterPair(GetMode, 0)).al(); }

uint8_t videoStateInformation(uint8_t* buffer) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(StateInformation, 0);
  registers.di = nearOffset(buffer);
  interruptCall(VideoBiosVector, registers);
  return registers.al();
}

void setAttributeRegister(uint8_t index, uint8_t value) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(PaletteFunctions, SetAttributeRegisterFunction);
  registers.bx = byteRegisterPair(value, index);
  interruptCall(VideoBiosVector, registers);
}

void setDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(PaletteFunctions, SetDacRegisterFunction);
  registers.bx = index;
  registers.dx = byteRegisterPair(red, 0);
  registers.cx = byteRegisterPair(green, blue);
  interruptCall(VideoBiosVector, registers);
}

uint8_t readKey() { return call(KeyboardVector, byteRegisterPair(ReadKeyFunction, 0)).al(); }

bool keyWaiting(uint8_t& character) {
  const Registers registers = call(KeyboardVector, byteRegisterPair(KeyStatusFunction, 0));
  character = registers.al();
  return (registers.flags & ZeroFlag) == 0;
}

uint32_t biosTickCount() {
  const Registers registers = call(TimeOfDayVector, byteRegisterPair(ReadTickCount, 0));
  return static_cast<uint32_t>(registers.cx) << 16 | registers.dx;
}

}  // namespace viewer
