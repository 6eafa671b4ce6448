#include "pcsim/machine.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "format/hex.h"
#include "pcsim/bios.h"
#include "pcsim/dos_loader.h"
#include "pcsim/machine_impl.h"

namespace pcsim {

using namespace memory_map;
using showpic::format::printed;

namespace {

constexpr uint8_t DivideErrorVector = 0x00;
constexpr uint8_t GeneralProtectionVector = 0x0D;
constexpr uint8_t VideoVector = 0x10, EquipmentVector = 0x11, MemorySizeVector = 0x12;
constexpr uint8_t KeyboardVector = 0x16, TimeVector = 0x1A;
constexpr int FaultBytesShown = 6;

// Vectors whose BIOS handler does nothing but return: the hardware
// interrupts other than the timer, Ctrl-Break and the user tick.
bool quietVector(int n) {
  return (n > bios::TimerVector && n <= 0x0F) || n == 0x1B || n == bios::UserTickVector || (n >= 0x70 && n <= 0x77);
}

// "INT 1Ch <- 1234:0056 (how)", the text of a vector change.
std::string vectorChange(int n, FarPtr to, std::string_view how) {
  return printed("INT %02Xh <- %04X:%04X", static_cast<unsigned>(n), to.segment, to.offset) + " (" + std::string(how) +
         ")";
}

std::string secondsText(double seconds) { return printed("%.3f s", seconds); }

}  // namespace

namespace {
constexpr std::array<CpuModel, 4> CpuModels = {CpuModel::I8086, CpuModel::I186, CpuModel::I286, CpuModel::I386};
}  // namespace

std::string_view cpuModelName(CpuModel model) {
  switch (model) {
    case CpuModel::I8086: return "8086";
    case CpuModel::I186: return "186";
    case CpuModel::I286: return "286";
    case CpuModel::I386: return "386";
  }
  return "unknown";
}

std::span<const CpuModel> cpuModels() { return CpuModels; }

std::optional<CpuModel> cpuModelNamed(std::string_view name) {
  for (CpuModel m : CpuModels)
    if (cpuModelName(m) == name) return m;
  return std::nullopt;
}

std::string ProcessorFault::text() const {
  return "processor fault: the " + std::string(cpuModelName(cpu)) + " has no " + instruction + " (" + bytes + ")" +
         printed(" at %04X:%04X", at.segment, at.offset);
}

BusTraffic BusTraffic::operator-(const BusTraffic& e) const {
  return {codeBytes - e.codeBytes,           memoryReadBytes - e.memoryReadBytes, memoryWriteBytes - e.memoryWriteBytes,
          videoReadBytes - e.videoReadBytes, videoWriteBytes - e.videoWriteBytes, portBytes - e.portBytes};
}

std::string outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Exited: return "exited";
    case Outcome::WaitingForKey: return "waiting for key";
    case Outcome::BudgetExhausted: return "budget exhausted";
    case Outcome::Fault: return "fault";
    case Outcome::Unsupported: return "unsupported";
  }
  return "unknown";
}

// --- building -----------------------------------------------------------------

Machine::Impl::Impl(MachineConfig cfg, std::unique_ptr<Card> c)
    : config(std::move(cfg)),
      card(std::move(c)),
      clock(config.instructionsPerSecond),
      bus(*card, *this),
      cpu(bus, *this, config.cpu) {
  constexpr int MonochromeTextMode = 7;
  bios::powerOn(bus, card->currentMode() == MonochromeTextMode);
  const auto rom = card->rom();
  if (rom.size() > SystemRomStart - OptionRomStart)
    throw std::invalid_argument("the card's ROM is larger than the option ROM space");
  bus.hostWrite(OptionRomStart, rom);
  card->attach(*this);
  for (int n = 0; n < 256; ++n) powerOnVectors[n] = vector(n);
  for (const ScriptedKey& k : config.keys) keys.add(k);
  events.setClock([this] { return seconds(); });
  if (config.eventListener) events.setListener(config.eventListener);
}

void Machine::Impl::load(std::span<const uint8_t> program, std::string_view tail, ProgramFormat format) {
  if (loaded) throw std::logic_error("Machine::load: a program is already loaded");
  const dos::LoadedProgram p =
      format == ProgramFormat::Exe ? dos::loadExe(bus, program, tail) : dos::loadCom(bus, program, tail);
  psp = p.psp;
  bus.allowWrites(p.imageBegin, p.imageEnd);
  bus.allowWrites(p.stackBegin, p.stackEnd);
  cpu.start(p.entry, p.stack, p.psp);
  // The registers DOS 5 hands a program, beyond the segments.
  BiosRegs r = cpu.regs();
  r.ax = 0, r.bx = 0, r.cx = 0x00FF, r.dx = p.psp, r.si = p.entry.offset, r.di = p.stack.offset, r.bp = 0x091C;
  r.ds = r.es = p.psp;
  cpu.setRegs(r);
  loaded = true;
}

// --- the run loop ---------------------------------------------------------------

RunResult Machine::Impl::run() {
  if (!loaded) throw std::logic_error("Machine::run: no program loaded");
  if (stopped == Outcome::WaitingForKey) {
    // Still inside INT 16h: asking again picks up a key pressed since.
    stopped.reset();
    stopMessage.clear();
  }
  if (!stopped) {
    while (!stopped) step();
    RunResult r = result();
    std::string changed;
    for (int n : r.changedVectors) changed += printed(" %02Xh", static_cast<unsigned>(n));
    events.add("run",
               outcomeName(r.outcome) + ": " + r.message + "; " + std::to_string(r.instructions) + " instructions, " +
                   secondsText(r.seconds) + "; " + (r.textMode ? "text mode" : "graphics mode") +
                   "; vectors changed:" + (changed.empty() ? " none" : changed),
               r.instructions);
  }
  return result();
}

void Machine::Impl::idleUntil(uint64_t cycle) {
  const uint64_t limit = clock.cyclesAt(config.secondsLimit);
  cycle = std::min(cycle, limit);
  if (cycle > now()) idleCycles += cycle - now();
}

void Machine::Impl::scheduleWatcher(double at) {
  const bool never = !watcher || !(at < config.secondsLimit);
  watchCycle = never ? UINT64_MAX : std::max(clock.cyclesAt(at), now() + 1);
}

void Machine::Impl::callWatcher() {
  if (now() < watchCycle) return;
  scheduleWatcher(watcher(seconds()));
}

void Machine::Impl::step() {
  callWatcher();
  const uint64_t t = now();
  if (t >= clock.tickCycle(nextTick)) {
    // The interrupt controller holds one request; ticks the processor
    // could not take in time are lost, as on the real machine.
    timerRequest = true;
    while (clock.tickCycle(nextTick) <= t) ++nextTick;
  }
  if (cpu.executed() >= config.instructionBudget) {
    stop(Outcome::BudgetExhausted,
         "instruction budget of " + std::to_string(config.instructionBudget) + " exhausted " + where());
    return;
  }
  const uint64_t timeLimit = clock.cyclesAt(config.secondsLimit);
  if (t >= timeLimit) {
    stop(Outcome::BudgetExhausted, "virtual time limit of " + secondsText(config.secondsLimit) + " reached " + where());
    return;
  }
  const bool timerOpen = timerRequest && !bus.irqBlocked(0);
  // A program waiting in INT 16h waits with interrupts enabled, as the
  // BIOS does.
  if (timerOpen && (waitingForKeyUntil || (cpu.interruptsEnabled() && !cpu.inShadow()))) {
    timerRequest = false;
    waitingForKeyUntil.reset();
    bus.acknowledgeIrq(0);
    cpu.interrupt(bios::TimerVector);
    return;
  }
  if (waitingForKeyUntil) {
    const uint64_t until =
        bus.irqBlocked(0) ? *waitingForKeyUntil : std::min(*waitingForKeyUntil, clock.tickCycle(nextTick));
    idleUntil(until);
    if (now() >= *waitingForKeyUntil) waitingForKeyUntil.reset();  // the key is there: ask again
    return;
  }
  // The slice ends at the next tick, on the budget's last instruction, on
  // the time limit's cycle or at the watcher's moment, whichever comes first.
  const uint64_t slice = std::min(
      {clock.tickCycle(nextTick) - t, config.instructionBudget - cpu.executed(), timeLimit - t, watchCycle - t});
  cpu.wantInterrupt(timerOpen);
  switch (cpu.run(slice)) {
    case Cpu::Stop::Slice:
    case Cpu::Stop::Interrupt:
    case Cpu::Stop::Host: break;
    case Cpu::Stop::Unexplained:
      stop(Outcome::Fault, "the processor stopped " + where() + " for no reason this machine knows");
      break;
    case Cpu::Stop::Halt:
      if (!cpu.interruptsEnabled() || bus.irqBlocked(0)) {
        stop(Outcome::Fault,
             "the processor halted with the timer interrupt disabled " + where() + ": nothing could wake it");
      } else if (!timerRequest) {
        idleUntil(clock.tickCycle(nextTick));
      }
      break;
  }
  if (cpu.protectedMode())
    stop(Outcome::Fault, "the program switched to protected mode " + where() + "; this machine runs real mode only");
  if (cpu.instructionPointer() > 0xFFFF)
    stop(Outcome::Fault, printed("general protection fault: EIP %08X lies beyond the 64 KB code segment %04X",
                                 cpu.instructionPointer(), cpu.codeAddress().segment));
}

void Machine::Impl::stop(Outcome outcome, std::string message) {
  if (stopped) return;
  stopped = outcome;
  stopMessage = std::move(message);
  cpu.stop();
}

void Machine::Impl::spend(uint64_t instructions) {
  if (!loaded) return;  // the power-on self test's mode set comes before the run
  // Never past the budget: the return from the call (the IRET at its ROM
  // stub) is the last instruction the budget leaves, and the run stops.
  const uint64_t left = config.instructionBudget - std::min(cpu.executed(), config.instructionBudget);
  cpu.charge(std::min(instructions, left ? left - 1 : 0));
}

void Machine::Impl::exitProgram(uint8_t code, std::string_view how) {
  exitCode = code;
  events.add("exit", "exit code " + std::to_string(code) + " (" + std::string(how) + ")", cpu.executed());
  stop(Outcome::Exited, "the program exited with code " + std::to_string(code));
}

RunResult Machine::Impl::result() const {
  RunResult r;
  r.outcome = stopped.value_or(Outcome::Fault);
  r.exitCode = exitCode;
  r.console = console;
  r.message = stopMessage;
  r.instructions = cpu.executed();
  r.seconds = clock.seconds(now());
  r.strayWrites = events.count("stray-write");
  r.textMode = card->inTextMode();
  r.processorFault = processorFault;
  r.bus = cpu.traffic();
  for (int n = 0; n < 256; ++n)
    if (vector(n) != powerOnVectors[n]) r.changedVectors.push_back(n);
  return r;
}

std::string Machine::Impl::where() const {
  const FarPtr at = cpu.instructionAddress();
  if (at.linear() - bios::stub(0).linear() < 256) {
    // Servicing a call: name the INT instruction (2 bytes) in front of the
    // caller's return address.
    const FarPtr sp = cpu.stackAddress();
    const uint16_t ip = bus.hostRead16(linear(sp.segment, sp.offset));
    const uint16_t cs = bus.hostRead16(linear(sp.segment, static_cast<uint16_t>(sp.offset + 2)));
    return printed("called from %04X:%04X", cs, static_cast<uint16_t>(ip - 2));
  }
  return printed("at %04X:%04X", at.segment, at.offset);
}

// --- ROM entry points --------------------------------------------------------------

RomAction Machine::Impl::atRom(uint32_t linear) {
  const uint32_t stubs = bios::stub(0).linear();
  if (linear - stubs < 256) return serviceInterrupt(static_cast<int>(linear - stubs));
  if (linear == bios::timerEntry().linear()) {
    bios::countTick(bus);
    return RomAction::Execute;
  }
  for (const Trap& t : traps) {
    if (t.linear != linear) continue;
    BiosRegs r = cpu.regs();
    t.routine(t.self, r);
    if (stopped) return RomAction::Stop;
    cpu.setRegs(r);
    cpu.farReturn();
    return RomAction::Restart;
  }
  return RomAction::Execute;
}

RomAction Machine::Impl::serviceInterrupt(int n) {
  if (quietVector(n)) return RomAction::Execute;
  // The caller's FLAGS are on the stack under CS:IP; the IRET at the stub
  // gives them back, so results in CF and ZF go there.
  const FarPtr sp = cpu.stackAddress();
  const uint32_t flagsAt = linear(sp.segment, static_cast<uint16_t>(sp.offset + 4));
  const uint16_t callerFlags = bus.hostRead16(flagsAt);
  BiosRegs r = cpu.regs();
  r.carry = callerFlags & Cpu::CarryFlag;
  r.zero = callerFlags & Cpu::ZeroFlag;
  if (config.logCalls) logCall(n, r);
  bool done = true;
  switch (n) {
    case VideoVector: card->videoBios(r); break;
    case EquipmentVector: r.ax = bus.hostRead16(bios::BdaEquipment); break;
    case MemorySizeVector: r.ax = bus.hostRead16(bios::BdaMemoryKb); break;
    case KeyboardVector: done = keyboardCall(r); break;
    case TimeVector: done = timeCall(r); break;
    case dos::ExitVector:
      exitProgram(0, "INT 20h");
      done = false;
      break;
    case dos::DosVector: done = dosCall(r); break;
    case DivideErrorVector:
      stop(Outcome::Fault, "divide error " + where());
      done = false;
      break;
    default:
      stop(Outcome::Unsupported,
           printed("unsupported interrupt INT %02Xh (AX=%04Xh) ", static_cast<unsigned>(n), r.ax) + where());
      done = false;
      break;
  }
  if (!done || stopped) return RomAction::Stop;
  cpu.setRegs(r);
  bus.hostWrite16(flagsAt, static_cast<uint16_t>((callerFlags & ~(Cpu::CarryFlag | Cpu::ZeroFlag)) |
                                                 (r.carry ? Cpu::CarryFlag : 0) | (r.zero ? Cpu::ZeroFlag : 0)));
  return RomAction::Execute;
}

void Machine::Impl::logCall(int n, const BiosRegs& r) {
  events.add("call",
             printed("INT %02Xh AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X DS=%04X ES=%04X ",
                     static_cast<unsigned>(n), r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.ds, r.es) +
                 where(),
             cpu.executed());
}

bool Machine::Impl::exception(int n) {
  if (vector(n) != bios::stub(n)) return false;  // the program handles it itself
  const FarPtr at = cpu.instructionAddress();
  std::string what;
  switch (n) {
    case DivideErrorVector: what = "divide error"; break;
    case Cpu::InvalidOpcodeVector: what = "invalid opcode"; break;
    case GeneralProtectionVector: what = "general protection fault (an offset beyond FFFFh?)"; break;
    default: what = printed("processor exception %02Xh", static_cast<unsigned>(n)); break;
  }
  stop(Outcome::Fault, what + " " + where() + " (bytes " + cpu.bytesAt(at, FaultBytesShown) + ")");
  return true;
}

bool Machine::Impl::lacksInstruction(const ProcessorFault& fault) {
  if (fault.cpu != CpuModel::I8086 && vector(Cpu::InvalidOpcodeVector) != bios::stub(Cpu::InvalidOpcodeVector))
    return false;  // the program handles the exception itself
  if (stopped) return true;
  processorFault = fault;
  events.add("fault", fault.text(), cpu.executed());
  stop(Outcome::Fault, fault.text());
  return true;
}

// --- vectors and the bus's reports -----------------------------------------------------

FarPtr Machine::Impl::vector(int n) const {
  const uint32_t at = static_cast<uint32_t>(n) * 4;
  return {bus.hostRead16(at + 2), bus.hostRead16(at)};
}

void Machine::Impl::setVector(int n, FarPtr to, std::string_view how) {
  const uint32_t at = static_cast<uint32_t>(n) * 4;
  bus.hostWrite16(at, to.offset);
  bus.hostWrite16(at + 2, to.segment);
  events.add("vector", vectorChange(n, to, how), cpu.executed());
}

void Machine::Impl::vectorWritten(int n) {
  events.add("vector", vectorChange(n, vector(n), "direct write " + where()), cpu.executed());
}

void Machine::Impl::strayWrite(uint32_t linear, uint8_t value, std::string_view what) {
  if (events.full("stray-write")) return events.add("stray-write", {}, cpu.executed());
  events.add("stray-write", printed("%05Xh <- %02Xh ", linear, value) + where() + ": " + std::string(what),
             cpu.executed());
}

void Machine::Impl::portWritten(uint16_t port, uint8_t value, std::string_view device) {
  // Once the category keeps no more, only the count goes on: no text.
  if (events.full("port")) return events.add("port", {}, cpu.executed());
  events.add("port", printed("port %04X <- %02X", port, value) + " (" + std::string(device) + ")", cpu.executed());
}

// --- the public face -----------------------------------------------------------------

Machine::Machine(MachineConfig config, std::unique_ptr<Card> card) {
  if (!card) throw std::invalid_argument("Machine: no display card");
  if (config.instructionsPerSecond == 0) throw std::invalid_argument("Machine: instructionsPerSecond must be above 0");
  impl_ = std::make_unique<Impl>(std::move(config), std::move(card));
}

Machine::~Machine() = default;

void Machine::load(std::span<const uint8_t> program, std::string_view commandTail, ProgramFormat format) {
  impl_->load(program, commandTail, format);
}

RunResult Machine::run() { return impl_->run(); }

void Machine::pressKey(ScriptedKey key) {
  key.atSeconds = std::max(key.atSeconds, impl_->seconds());
  impl_->keys.add(key);
}

void Machine::watch(double at, Watcher watcher) {
  impl_->watcher = std::move(watcher);
  impl_->scheduleWatcher(at);
}

Image Machine::screen() const {
  Image image = impl_->card->render();
  if (image.width <= 0 || image.height <= 0) image = Image{1, 1, {Rgb{}}};
  return image;
}
Card& Machine::card() { return *impl_->card; }
const EventLog& Machine::events() const { return impl_->events; }
uint8_t Machine::peek(uint32_t linear) const { return impl_->bus.read8(linear); }
uint16_t Machine::peek16(uint32_t linear) const {
  return static_cast<uint16_t>(peek(linear) | (peek(linear + 1) << 8));
}
void Machine::poke(uint32_t linear, uint8_t value) { impl_->bus.hostWrite8(linear, value); }
FarPtr Machine::vector(int n) const { return impl_->vector(n); }
uint16_t Machine::programSegment() const { return impl_->psp; }
uint64_t Machine::instructions() const { return impl_->cpu.executed(); }
BusTraffic Machine::busTraffic() const { return impl_->cpu.traffic(); }
double Machine::seconds() const { return impl_->seconds(); }

}  // namespace pcsim
