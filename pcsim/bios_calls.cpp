// The BIOS keyboard (INT 16h) and time-of-day (INT 1Ah) services.
#include <cstdio>

#include "pcsim/bios.h"
#include "pcsim/machine_impl.h"

namespace pcsim {

namespace {

enum KeyboardFunction : uint8_t {
  kReadKey = 0x00,
  kKeyStatus = 0x01,
  kShiftFlags = 0x02,
  kReadExtendedKey = 0x10,
  kExtendedKeyStatus = 0x11,
  kExtendedShiftFlags = 0x12,
};

enum TimeFunction : uint8_t { kGetTicks = 0x00, kSetTicks = 0x01 };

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
    case kReadKey:
    case kReadExtendedKey:
      if (auto key = keys.take(seconds())) {
        r.ax = static_cast<uint16_t>((key->scan << 8) | key->ascii);
        events.add("key", "read " + keyText(*key) + " (INT 16h AH=" + (function == kReadKey ? "00h)" : "10h)"),
                   cpu.executed());
        return true;
      }
      if (auto next = keys.nextArrival()) {
        waitingForKeyUntil = clock.cyclesAt(*next);
        return false;
      }
      stop(Outcome::WaitingForKey, "the program waits for a key (INT 16h) and the key script has none left");
      return false;
    case kKeyStatus:
    case kExtendedKeyStatus:
      if (auto key = keys.peek(seconds())) {
        r.ax = static_cast<uint16_t>((key->scan << 8) | key->ascii);
        r.zero = false;
      } else {
        r.zero = true;
      }
      return true;
    case kShiftFlags:
    case kExtendedShiftFlags: r.setAl(bus.hostRead8(bios::kBdaKeyboardFlags)); return true;
    default: stop(Outcome::Unsupported, callName("unsupported keyboard call", 0x16, function) + where()); return false;
  }
}

bool Machine::Impl::timeCall(BiosRegs& r) {
  switch (r.ah()) {
    case kGetTicks:
      r.dx = bus.hostRead16(bios::kBdaTicks);
      r.cx = bus.hostRead16(bios::kBdaTicks + 2);
      r.setAl(bus.hostRead8(bios::kBdaMidnight));
      bus.hostWrite8(bios::kBdaMidnight, 0);
      return true;
    case kSetTicks:
      bus.hostWrite16(bios::kBdaTicks, r.dx);
      bus.hostWrite16(bios::kBdaTicks + 2, r.cx);
      bus.hostWrite8(bios::kBdaMidnight, 0);
      return true;
    default: stop(Outcome::Unsupported, callName("unsupported time call", 0x1A, r.ah()) + where()); return false;
  }
}

}  // namespace pcsim
