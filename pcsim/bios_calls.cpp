// The BIOS keyboard (INT 16h) and time-of-day (INT 1Ah) services.
#include <cstdio>

#include "pcsim/bios.h"
#include "pcsim/machine_impl.h"

namespace pcsim {

namespace {

enum KeyboardFunction : uint8_t {
  ReadKey = 0x00,
  KeyStatus = 0x01,
  ShiftFlags = 0x02,
  ReadExtendedKey = 0x10,
  ExtendedKeyStatus = 0x11,
  ExtendedShiftFlags = 0x12,
};

enum TimeFunction : uint8_t { GetTicks = 0x00, SetTicks = 0x01 };

std::string keyText(const ScriptedKey& k) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02X%02X", k.scan, k.ascii);
  return buf;
}

std::string callName(const char* what, uint8_t vector, uint8_t ah) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s INT %02Xh AH=%02Xh ", what, vector, ah);
  return buf;
}

}  // namespace

bool Machine::Impl::keyboardCall(BiosRegs& r) {
  const uint8_t function = r.ah();
  switch (function) {
    case ReadKey:
    case ReadExtendedKey:
      if (auto key = keys.take(seconds())) {
        r.ax = static_cast<uint16_t>((key->scan << 8) | key->ascii);
        events.add("key", "read " + keyText(*key) + " (INT 16h AH=" + (function == ReadKey ? "00h)" : "10h)"),
                   cpu.executed());
        return true;
      }
      if (auto next = keys.nextArrival()) {
        waitingForKeyUntil = clock.cyclesAt(*next);
        return false;
      }
      stop(Outcome::WaitingForKey, "the program waits for a key (INT 16h) and the key script has none left");
      return false;
    case KeyStatus:
    case ExtendedKeyStatus:
      if (auto key = keys.peek(seconds())) {
        r.ax = static_cast<uint16_t>((key->scan << 8) | key->ascii);
        r.zero = false;
      } else {
        r.zero = true;
      }
      return true;
    case ShiftFlags:
    case ExtendedShiftFlags: r.setAl(bus.hostRead8(bios::BdaKeyboardFlags)); return true;
    default: stop(Outcome::Unsupported, callName("unsupported keyboard call", 0x16, function) + where()); return false;
  }
}

bool Machine::Impl::timeCall(BiosRegs& r) {
  switch (r.ah()) {
    case GetTicks:
      r.dx = bus.hostRead16(bios::BdaTicks);
      r.cx = bus.hostRead16(bios::BdaTicks + 2);
      r.setAl(bus.hostRead8(bios::BdaMidnight));
      bus.hostWrite8(bios::BdaMidnight, 0);
      return true;
    case SetTicks:
      bus.hostWrite16(bios::BdaTicks, r.dx);
      bus.hostWrite16(bios::BdaTicks + 2, r.cx);
      bus.hostWrite8(bios::BdaMidnight, 0);
      return true;
    default: stop(Outcome::Unsupported, callName("unsupported time call", 0x1A, r.ah()) + where()); return false;
  }
}

}  // namespace pcsim
