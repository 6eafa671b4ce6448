#include "viewer/hold.h"

#include "platform/bios_services.h"
#include "platform/cpu.h"
#include "platform/dos_services.h"
#include "platform/timer_entry.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr uint8_t TimerTickVector = 0x1C;
// Ticks counted per second of hold: the timer runs at 18.2 Hz, so a hold
// is a little shorter than its seconds.
constexpr uint16_t TicksPerSecond = 18;

// The vector calls run with interrupts off, so that no tick comes while
// the vector is read or changed.
FarAddress readTickVector() {
  disableInterrupts();
  const FarAddress vector = interruptVector(TimerTickVector);
  enableInterrupts();
  return vector;
}

void setTickVector(FarAddress handler) {
  disableInterrupts();
  setInterruptVector(TimerTickVector, handler);
  enableInterrupts();
}

// Idles until the timer hook has counted the hold down, testing with
// interrupts off so that no tick can fall between the test and the halt.
void waitForCountdown() {
  for (;;) {
    disableInterrupts();
    if (viewerState.tickCountdown == 0) break;
    enableInterruptsAndHalt();
  }
  enableInterrupts();
}

void timedHold() {
  ViewerState& state = viewerState;
  state.savedTickVector = readTickVector();
  // The countdown is still 0: ticks that come now change nothing.
  setTickVector({nearOffset(&timerTickEntry), codeSegment()});
  state.tickCountdown = static_cast<uint16_t>(state.holdSeconds * TicksPerSecond);
  waitForCountdown();
  setTickVector(state.savedTickVector);
}

}  // namespace

void holdPicture() {
  if (viewerState.holdSeconds < 0)
    viewerState.exitCode = readKey();
  else if (viewerState.holdSeconds > 0)
    timedHold();
}

}  // namespace viewer

// At every tick of a timed hold: with "/KEY", a waiting key ends the hold
// at this tick (it stays in the keyboard buffer); otherwise one tick less.
extern "C" void timerTickHook() {
  using namespace viewer;
  ViewerState& state = viewerState;
  if (state.tickCountdown == 0) return;
  uint8_t character;
  if (state.keyEndsHold && keyWaiting(character)) {
    state.tickCountdown = 1;
    state.exitCode = character;
  }
  state.tickCountdown = static_cast<uint16_t>(state.tickCountdown - 1);
}
