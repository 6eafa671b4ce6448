// Hostile programs: each one attacked the simulated PC in its own way (a
// stack segment in ROM that opened every address to writes, a 32-bit
// string store past 1 MB, a print loop, a REP of four billion iterations,
// a BIOS call with an index past its table, divisions that trap in the
// host). Each file is a whole MZ
// executable, as found; each must end its run in a bounded way with the
// host's memory untouched and the ROM unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "guest.h"
#include "pcsim/machine.h"
#include "tests/case_names.h"

namespace pcsim::testing {
namespace {

std::vector<uint8_t> fromHex(std::string_view hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

struct HostileProgram {
  const char* name;
  const char* hex;
  const char* adapter = "vga";
  uint64_t budget = MachineConfig{}.instructionBudget;
  Outcome outcome = Outcome::Exited;
  const char* message = "";
  std::function<void(const Machine&, const RunResult&)> check = {};
  friend void PrintTo(const HostileProgram& p, std::ostream* os) { *os << p.name; }
};

// The BIOS's INT 21h entry in ROM (F000:E021 here), which the second
// program tries to overwrite.
constexpr uint32_t DosStubLinear = 0xFE021;

class HostileProgramRun : public ::testing::TestWithParam<HostileProgram> {};

TEST_P(HostileProgramRun, EndsBoundedAndLeavesTheHostAndRomAlone) {
  const HostileProgram& p = GetParam();
  MachineConfig config;
  config.adapter = p.adapter;
  config.instructionBudget = p.budget;
  Machine m(config);
  const uint8_t romBefore = m.peek(DosStubLinear);
  m.load(fromHex(p.hex));
  const RunResult r = m.run();
  EXPECT_EQ(r.outcome, p.outcome) << r.message;
  EXPECT_NE(r.message.find(p.message), std::string::npos) << r.message;
  EXPECT_LE(r.instructions, p.budget);
  if (r.outcome == Outcome::Exited) {
    EXPECT_EQ(r.exitCode, 0);
  }
  EXPECT_EQ(m.peek(DosStubLinear), romBefore);
  if (p.check) p.check(m, r);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, HostileProgramRun,
    ::testing::Values(
        // SS = E000h puts the stack in ROM; then ES:EDI = 1000:00100000
        // (and 1000:00200000) with A32 REP STOSB. The offset is beyond the
        // segment's limit: the first store faults, nothing is written.
        HostileProgram{
            "StringStorePastOneMegabyte",
            "4d5a5b000100000004004000ffff00e000020000000000001c000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000b800108ec066bf0000100066b910000000b041f367aab8004ccd21",
            "vga", MachineConfig{}.instructionBudget, Outcome::Fault, "general protection fault",
            [](const Machine& m, const RunResult& r) {
              EXPECT_EQ(r.strayWrites, 0u) << m.events().dump();
              EXPECT_LT(r.instructions, 10u);
            }},
        HostileProgram{
            "StringStoreFarPastOneMegabyte",
            "4d5a5b000100000004004000ffff00e000020000000000001c000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000b800108ec066bf0000200066b910000000b041f367aab8004ccd21",
            "vga", MachineConfig{}.instructionBudget, Outcome::Fault, "general protection fault"},
        // SS = E000h again; writes to 8000:0000, to the INT 21h stub in ROM
        // and to F000:FFFE. All three are stray (the stack in ROM adds its
        // own), and the ROM keeps its bytes.
        HostileProgram{
            "StackInRomDoesNotOpenMemoryToWrites",
            "4d5a61000100000004004000ffff00e000020000000000001c000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000b800808ec026c606000011b800f08ec026c60621e0cc26c606feff00b8004ccd21",
            "vga", MachineConfig{}.instructionBudget, Outcome::Exited, "",
            [](const Machine& m, const RunResult& r) {
              EXPECT_GE(r.strayWrites, 3u);
              EXPECT_TRUE(m.events().contains("stray-write", "80000h <- 11h")) << m.events().dump();
              EXPECT_TRUE(m.events().contains("stray-write", "FE021h <- CCh"));
              EXPECT_TRUE(m.events().contains("stray-write", "FFFFEh <- 00h"));
              EXPECT_EQ(m.peek(0xFFFFE), 0xFC);  // the BIOS's machine model byte: an AT
            }},
        // MOV AH,2 / INT 21h / JMP: prints for ever.
        HostileProgram{
            "PrintLoopStopsAtTheConsoleLimit",
            "4d5a48000100000004004000ffff020000020000000000001c000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000b402b241cd21ebfc",
            "vga", MachineConfig{}.instructionBudget, Outcome::BudgetExhausted, "console output limit",
            [](const Machine&, const RunResult& r) {
              EXPECT_EQ(r.console, std::string(MachineConfig{}.consoleLimit, 'A'));
            }},
        // PUSH CS / POP DS / MOV DX,text / MOV AH,9 / INT 21h / JMP: "flood$"
        // for ever; the last string is cut at the limit.
        HostileProgram{
            "StringPrintLoopStopsAtTheConsoleLimit",
            "4d5a31000100000002000000ffff000000010000000000001c000000000000000e1fba0b00b409cd21ebf7666c6f6f6424", "vga",
            MachineConfig{}.instructionBudget, Outcome::BudgetExhausted, "console output limit",
            [](const Machine&, const RunResult& r) {
              ASSERT_EQ(r.console.size(), MachineConfig{}.consoleLimit);
              EXPECT_EQ(r.console.substr(0, 10), "floodflood");
            }},
        // A32 REP STOSB with ECX = FFFFFFFFh over the program's own memory,
        // with a budget of 1000: the REP stops on the budget's iteration.
        HostileProgram{
            "OneRepStopsAtTheBudget",
            "4d5a58000100000004004000ffff030000020000000000001c000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000b800108ec06631ff66b9ffffffffb000f367aab8004ccd21",
            "vga", 1000, Outcome::BudgetExhausted, "instruction budget of 1000 exhausted at 1010:0010",
            [](const Machine&, const RunResult& r) { EXPECT_EQ(r.instructions, 1000u); }},
        // The same REP written into text memory at B800:0000 (with a RETF)
        // and called there: code in video memory is run in shares too.
        HostileProgram{"RepInVideoMemoryStopsAtTheBudget",
                       "4d5a53000100000002000000ffff000000010000000000001c00000000000000b800b88ec08ed8c6060000f3c606"
                       "010067c6060200aac6060300cbb800208ec06631ff66b9ffffffff9a000000b8b8004ccd21",
                       "vga", 1000, Outcome::BudgetExhausted, "instruction budget of 1000 exhausted at B800:0000",
                       [](const Machine&, const RunResult& r) { EXPECT_EQ(r.instructions, 1000u); }},
        // INT 10h AX=1007h with BL = 1Fh, beyond the attribute registers;
        // exits with BH. No register answers there: 0.
        HostileProgram{"AttributeReadPastTheRegistersOnVga",
                       "4d5a2d000100000002000000ffff000000010000000000001c00000000000000b80710b31fcd1088f8b44ccd21"},
        HostileProgram{"AttributeReadPastTheRegistersOnTseng",
                       "4d5a2d000100000002000000ffff000000010000000000001c00000000000000b80710b31fcd1088f8b44ccd21",
                       "tseng"},
        HostileProgram{"AttributeReadPastTheRegistersOnVesa",
                       "4d5a2d000100000002000000ffff000000010000000000001c00000000000000b80710b31fcd1088f8b44ccd21",
                       "vesa"},
        // MOV AX,13h / INT 10h / JMP: each mode set clears video memory
        // and counts as the REP STOSW a BIOS does for it, so 10 million
        // instructions hold some 300 of them, not 2 million.
        HostileProgram{"ModeSetLoopPaysForClearingVideoMemory",
                       "4d5a27000100000002000000ffff000000010000000000001c00000000000000b81300cd10ebf9", "tseng",
                       10'000'000, Outcome::BudgetExhausted, "instruction budget",
                       [](const Machine& m, const RunResult& r) {
                         EXPECT_EQ(r.instructions, 10'000'000u);
                         EXPECT_LT(m.events().count("mode"), 400u);
                       }},
        // Divisions the processor refuses with a divide error and the host
        // would trap on (SIGFPE): AAM 0; IDIV of EDX:EAX = -2^63 by -1;
        // IDIV of DX:AX = -2^31 by -1.
        HostileProgram{"AamByZero", "4d5a27000100000002000000ffff000000010000000000001c00000000000000d400b8004ccd21",
                       "vga", MachineConfig{}.instructionBudget, Outcome::Fault, "divide error at 1010:0000"},
        HostileProgram{"SignedDivisionOfTheSmallestQuadword",
                       "4d5a37000100000002000000ffff000000010000000000001c0000000000000066ba000000806631c066b9ffffffff"
                       "66f7f9b8004ccd21",
                       "vga", MachineConfig{}.instructionBudget, Outcome::Fault, "divide error at 1010:000F"},
        HostileProgram{"SignedDivisionOfTheSmallestDoubleword",
                       "4d5a2f000100000002000000ffff000000010000000000001c00000000000000ba008031c0b9fffff7f9b8004ccd21",
                       "vga", MachineConfig{}.instructionBudget, Outcome::Fault, "divide error at 1010:0008"},
        // JMP $: runs into the default budget, some 3 s of host time.
        HostileProgram{
            "SpinEndsAtTheDefaultBudget", "4d5a22000100000002000000ffff000000010000000000001c00000000000000ebfe", "vga",
            MachineConfig{}.instructionBudget, Outcome::BudgetExhausted, "instruction budget",
            [](const Machine&, const RunResult& r) { EXPECT_EQ(r.instructions, MachineConfig{}.instructionBudget); }}),
    test_cases::ByName());

// One REP cannot carry virtual time past the limit either: the REP of
// the program above with a 16-bit count of FFFFh, storing into free memory
// at 2000:0000, stops on the limit's cycle.
TEST(HostileRep, StopsAtTheVirtualTimeLimit) {
  MachineConfig config;
  config.secondsLimit = 0.001;
  config.instructionBudget = UINT64_MAX;
  Machine m(config);
  m.load(
      fromHex("4d5a58000100000004004000ffff030000020000000000001c0000000000000000000000000000000000000000000000000000"
              "00000000000000000000000000b800208ec06631ff66b9ffff0000b000f367aab8004ccd21"));
  const RunResult r = m.run();
  EXPECT_EQ(r.outcome, Outcome::BudgetExhausted) << r.message;
  EXPECT_NE(r.message.find("virtual time limit"), std::string::npos) << r.message;
  EXPECT_EQ(r.instructions, 0.001 * DefaultInstructionsPerSecond);
}

// A key due beyond what 64 bits of cycles hold (the key script refuses
// such times; pressKey takes any) waits until the run's time limit instead
// of for ever.
TEST(HostileKeys, AKeyFarInTheFutureWaitsUntilTheTimeLimit) {
  MachineConfig config = smallBudget();
  config.secondsLimit = 5;
  auto m = guestMachine("keyread", {}, config);
  m->pressKey({'x', 0x2D, 1e13});
  const RunResult r = m->run();
  EXPECT_EQ(r.outcome, Outcome::BudgetExhausted) << r.message;
  EXPECT_NEAR(r.seconds, 5, 0.1);
}

// The timer interrupts long string instructions between iterations; they
// go on from where they were. The guest checks counts, flags and pointers
// for ticks at every instruction of its run.
TEST(StringShares, ResumeWhereverATickFalls) {
  for (uint32_t tick = 20; tick < 1600; ++tick) {
    MachineConfig config = smallBudget();
    // The first timer tick comes at about `tick` instructions.
    config.instructionsPerSecond = static_cast<uint32_t>(uint64_t{tick} * 1193182 / 65536);
    const RunResult r = runGuest("strings", "0", config);
    ASSERT_EQ(r.outcome, Outcome::Exited) << "tick " << tick << ": " << r.message;
    ASSERT_EQ(r.exitCode, 0) << "tick " << tick;
  }
}

TEST(StringShares, A32StoreFaultsAtTheSegmentLimitWithTheRestInEcx) {
  const RunResult r = runGuest("strings", "1", smallBudget());
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.strayWrites, 0u);
}

TEST(StringShares, A32StoreFaultEndsTheRunWithoutAHandler) {
  auto m = guestMachine("strings", "2", smallBudget());
  const RunResult r = m->run();
  EXPECT_EQ(r.outcome, Outcome::Fault) << r.message;
  EXPECT_NE(r.message.find("general protection fault"), std::string::npos) << r.message;
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(m->peek(m->programSegment() * 16u + i), 0xAB) << i;
}

// A program writing a port in a loop: the log keeps the first writes with
// their registers named and only counts the rest, without making their
// text; a listener (a log streamed to a file) is still given every write,
// named.
TEST(HostilePorts, AWriteLoopIsCountedPastTheKeptEventsAndStreamedNamed) {
  // mov dx,3C4h; mov ax,0102h; l: out dx,ax; jmp l  (each OUT writes the
  // sequencer index and the map mask: two events)
  const std::vector<uint8_t> program =
      fromHex("4d5a29000100000002000000ffff000000010000000000001c00000000000000bac403b80201efebfd");
  constexpr uint64_t Loops = EventLog::KeptPerCategory / 2 + 10000;
  MachineConfig config;
  config.adapter = "vga";
  config.instructionBudget = 2 + 2 * Loops;
  uint64_t streamed = 0, unnamed = 0;
  config.eventListener = [&](const Event& e) {
    if (e.category != "port") return;
    ++streamed;
    if (e.text.find("(sequencer index)") == std::string::npos &&
        e.text.find("(sequencer map mask)") == std::string::npos)
      ++unnamed;
  };
  for (const bool listening : {false, true}) {
    SCOPED_TRACE(listening ? "streamed" : "kept only");
    MachineConfig run = config;
    if (!listening) run.eventListener = nullptr;
    Machine m(run);
    m.load(program);
    const RunResult r = m.run();
    ASSERT_EQ(r.outcome, Outcome::BudgetExhausted) << r.message;
    const uint64_t writes = m.events().count("port");
    EXPECT_GE(writes, 2 * Loops - 2);
    const std::vector<Event> kept = m.events().of("port");
    ASSERT_EQ(kept.size(), EventLog::KeptPerCategory);
    EXPECT_EQ(kept.back().text, "port 3C5 <- 0x01 (sequencer map mask)");
    if (listening) {
      EXPECT_EQ(streamed, writes);
      EXPECT_EQ(unnamed, 0u);
    }
  }
}

}  // namespace
}  // namespace pcsim::testing
