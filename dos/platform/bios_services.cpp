#include "platform/bios_services.h"

#include "platform/far_memory.h"
#include "platform/interrupt_call.h"

namespace viewer {
namespace {

constexpr uint8_t SetMode = 0x00;
constexpr uint8_t GetMode = 0x0F;
constexpr uint16_t SetAttributeRegisterFunction = 0x1000;
constexpr uint16_t SetDacRegisterFunction = 0x1010;
constexpr uint16_t StateInformationFunction = 0x1B00;
constexpr uint8_t AlternateSelect = 0x12;
constexpr uint8_t EgaInformationSubfunction = 0x10;

constexpr uint8_t KeyboardVector = 0x16;
constexpr uint8_t ReadKeyFunction = 0x00;
constexpr uint8_t KeyStatusFunction = 0x01;

constexpr uint8_t TimeOfDayVector = 0x1A;
constexpr uint8_t ReadTickCount = 0x00;

}  // namespace

void setVideoMode(uint8_t mode) { serviceCall(VideoBiosVector, byteRegisterPair(SetMode, mode)); }

uint8_t currentVideoMode() { return serviceCall(VideoBiosVector, byteRegisterPair(GetMode, 0)).al(); }

uint8_t videoStateInformation(uint8_t* buffer) {
  return serviceCall(VideoBiosVector, StateInformationFunction, 0, 0, 0, nearOffset(buffer)).al();
}

uint8_t egaInformation() {
  return static_cast<uint8_t>(
      serviceCall(VideoBiosVector, byteRegisterPair(AlternateSelect, 0), EgaInformationSubfunction).bx);
}

void setAttributeRegister(uint8_t index, uint8_t value) {
  serviceCall(VideoBiosVector, SetAttributeRegisterFunction, byteRegisterPair(value, index));
}

void setDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  serviceCall(VideoBiosVector, SetDacRegisterFunction, index, byteRegisterPair(green, blue), byteRegisterPair(red, 0));
}

uint8_t readKey() { return serviceCall(KeyboardVector, byteRegisterPair(ReadKeyFunction, 0)).al(); }

// Called from the timer hook, so with a record of its own.
bool keyWaiting(uint8_t& character) {
  Registers registers = registersForCall();
  registers.ax = byteRegisterPair(KeyStatusFunction, 0);
  interruptCall(KeyboardVector, registers);
  character = registers.al();
  return (registers.flags & ZeroFlag) == 0;
}

uint32_t biosTickCount() {
  const Registers& registers = serviceCall(TimeOfDayVector, byteRegisterPair(ReadTickCount, 0));
  return static_cast<uint32_t>(registers.cx) << 16 | registers.dx;
}

}  // namespace viewer
