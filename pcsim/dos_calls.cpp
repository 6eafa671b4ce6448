// The MS-DOS services (INT 21h) a small program uses; anything else ends
// the run with a message naming the call.
#include <algorithm>
#include <cstdio>

#include "pcsim/machine_impl.h"

namespace pcsim {

namespace {

enum DosFunction : uint8_t {
  Terminate = 0x00,
  PrintCharacter = 0x02,
  PrintString = 0x09,
  SetVector = 0x25,
  GetVersion = 0x30,
  GetVector = 0x35,
  Exit = 0x4C,
  GetPsp = 0x62,
};

constexpr uint8_t DosMajor = 5, DosMinor = 0;
constexpr uint8_t Teletype = 0x0E;
constexpr uint16_t PageZeroLightGrey = 0x0007;  // BH page, BL colour in graphics modes
constexpr char StringEnd = '$';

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
    teletype.ax = static_cast<uint16_t>((Teletype << 8) | static_cast<uint8_t>(c));
    teletype.bx = PageZeroLightGrey;
    card->videoBios(teletype);
  }
  events.add("console", std::move(text), cpu.executed());
}

bool Machine::Impl::dosCall(BiosRegs& r) {
  switch (r.ah()) {
    case Terminate: exitProgram(0, "INT 21h AH=00h"); return false;
    case PrintCharacter:
      consoleOut(std::string(1, static_cast<char>(r.dl())));
      r.setAl(r.dl());
      return !stopped;
    case PrintString: {
      // The text runs to the first "$"; it cannot run past its segment.
      std::string text;
      for (uint32_t i = 0;; ++i) {
        if (i == memory_map::SegmentBytes) {
          char buf[128];
          std::snprintf(buf, sizeof buf, "INT 21h AH=09h: no \"$\" ends the text at %04X:%04X ", r.ds, r.dx);
          stop(Outcome::Fault, buf + where());
          return false;
        }
        const char c = static_cast<char>(bus.hostRead8(memory_map::linear(r.ds, static_cast<uint16_t>(r.dx + i))));
        if (c == StringEnd) break;
        text += c;
      }
      consoleOut(std::move(text));
      r.setAl(StringEnd);
      return !stopped;
    }
    case SetVector: setVector(r.al(), {r.ds, r.dx}, "INT 21h AH=25h"); return true;
    case GetVersion:
      r.ax = DosMajor | (DosMinor << 8);
      r.bx = 0;  // OEM: IBM
      r.cx = 0;
      return true;
    case GetVector: {
      const FarPtr v = vector(r.al());
      r.es = v.segment;
      r.bx = v.offset;
      return true;
    }
    case Exit: exitProgram(r.al(), "INT 21h AH=4Ch"); return false;
    case GetPsp: r.bx = psp; return true;
    default: {
      char buf[96];
      std::snprintf(buf, sizeof buf, "unsupported DOS call INT 21h AH=%02Xh (AX=%04Xh) ", r.ah(), r.ax);
      stop(Outcome::Unsupported, buf + where());
      return false;
    }
  }
}

}  // namespace pcsim
