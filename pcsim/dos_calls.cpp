// The MS-DOS services (INT 21h) a small program uses; anything else ends
// the run with a message naming the call.
#include <algorithm>
#include <cstdio>

#include "pcsim/machine_impl.h"

namespace pcsim {

namespace {

enum DosFunction : uint8_t {
  kTerminate = 0x00,
  kPrintCharacter = 0x02,
  kPrintString = 0x09,
  kSetVector = 0x25,
  kGetVersion = 0x30,
  kGetVector = 0x35,
  kExit = 0x4C,
  kGetPsp = 0x62,
};

constexpr uint8_t kDosMajor = 5, kDosMinor = 0;
constexpr uint8_t kTeletype = 0x0E;
constexpr uint16_t kPageZeroLightGrey = 0x0007;  // BH page, BL colour in graphics modes
constexpr char kStringEnd = '$';
constexpr uint32_t kSegmentBytes = 0x10000;

}  // namespace

// DOS's console device writes through the video BIOS's teletype, so the
// text also appears on the screen. Past the configured limit the run
// stops, keeping what fits.
void Machine::Impl::consoleOut(std::string text) {
  const uint64_t room = config.consoleLimit - std::min<uint64_t>(console.size(), config.consoleLimit);
  if (text.size() > room) {
    text.resize(static_cast<size_t>(room));
    stop(Outcome::BudgetExhausted,
         "console output limit of " + std::to_string(config.consoleLimit) + " bytes reached " + where());
  }
  console += text;
  for (char c : text) {
    BiosRegs teletype;
    teletype.ax = static_cast<uint16_t>((kTeletype << 8) | static_cast<uint8_t>(c));
    teletype.bx = kPageZeroLightGrey;
    card->videoBios(teletype);
  }
  events.add("console", std::move(text), cpu.executed());
}

bool Machine::Impl::dosCall(BiosRegs& r) {
  switch (r.ah()) {
    case kTerminate: exitProgram(0, "INT 21h AH=00h"); return false;
    case kPrintCharacter:
      consoleOut(std::string(1, static_cast<char>(r.dl())));
      r.setAl(r.dl());
      return !stopped;
    case kPrintString: {
      // The text runs to the first "$"; it cannot run past its segment.
      std::string text;
      for (uint32_t i = 0;; ++i) {
        if (i == kSegmentBytes) {
          char buf[128];
          std::snprintf(buf, sizeof buf, "INT 21h AH=09h: no \"$\" ends the text at %04X:%04X ", r.ds, r.dx);
          stop(Outcome::Fault, buf + where());
          return false;
        }
        const char c = static_cast<char>(bus.hostRead8(memory_map::linear(r.ds, static_cast<uint16_t>(r.dx + i))));
        if (c == kStringEnd) break;
        text += c;
      }
      consoleOut(std::move(text));
      r.setAl(kStringEnd);
      return !stopped;
    }
    case kSetVector: setVector(r.al(), {r.ds, r.dx}, "INT 21h AH=25h"); return true;
    case kGetVersion:
      r.ax = kDosMajor | (kDosMinor << 8);
      r.bx = 0;  // OEM: IBM
      r.cx = 0;
      return true;
    case kGetVector: {
      const FarPtr v = vector(r.al());
      r.es = v.segment;
      r.bx = v.offset;
      return true;
    }
    case kExit: exitProgram(r.al(), "INT 21h AH=4Ch"); return false;
    case kGetPsp: r.bx = psp; return true;
    default: {
      char buf[96];
      std::snprintf(buf, sizeof buf, "unsupported DOS call INT 21h AH=%02Xh (AX=%04Xh) ", r.ah(), r.ax);
      stop(Outcome::Unsupported, buf + where());
      return false;
    }
  }
}

}  // namespace pcsim
