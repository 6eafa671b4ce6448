// The processor: the FLAGS of each model, counting rep iterations, bus
// traffic, faults and the instruction budget.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "guest.h"
#include "test_card.h"
#include "tests/case_names.h"

namespace pcsim::testing {
namespace {

struct ModelCase {
  CpuModel model;
  int detected;
  const char* flags;
};

class CpuModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(CpuModels, ClassicCheckSeesTheProcessor) {
  MachineConfig c = smallBudget();
  c.cpu = GetParam().model;
  const RunResult r = runGuest("cpuflags", {}, c);
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, GetParam().detected);
  EXPECT_EQ(r.console, GetParam().flags);
}

// After clearing bits 12-15: Fxxx on an 8086 and 186, 0xxx on a 286 and 386; after
// setting 12-14: 0xxx on a 286, 7xxx on a 386, through PUSHF and PUSHFD.
INSTANTIATE_TEST_SUITE_P(Models, CpuModels,
                         ::testing::Values(ModelCase{CpuModel::I8086, 0, "F202 "},
                                           ModelCase{CpuModel::I186, 0, "F202 "},
                                           ModelCase{CpuModel::I286, 2, "0202 0207"},
                                           ModelCase{CpuModel::I386, 3, "0202 7207 7216"}),
                         [](const auto& model) { return std::string(cpuModelName(model.param.model)); });

struct QuirkCase {
  const char* name;
  int number;  // of guests/quirks.asm
  const char* on8086;
  const char* on186;  // and later
  int cl;             // CL afterwards
};

void PrintTo(const QuirkCase& c, std::ostream* os) { *os << c.name; }

class EightySixQuirks : public ::testing::TestWithParam<std::tuple<QuirkCase, CpuModel>> {};

// What the classic checks beyond FLAGS see: PUSH SP and shift counts.
TEST_P(EightySixQuirks, EachModelGivesItsProcessorsResult) {
  const auto& [c, model] = GetParam();
  MachineConfig config = smallBudget();
  config.cpu = model;
  const RunResult r = runGuest("quirks", std::to_string(c.number), config);
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  const bool pushSp = c.number == 0;
  const bool like8086 = model == CpuModel::I8086 || (pushSp && model == CpuModel::I186);
  EXPECT_EQ(r.console, like8086 ? c.on8086 : c.on186);
  EXPECT_EQ(r.exitCode, c.cl);
}

INSTANTIATE_TEST_SUITE_P(Quirks, EightySixQuirks,
                         ::testing::Combine(::testing::Values(
                                                // The 8086 and 186 push SP after the decrement; the 286 before.
                                                QuirkCase{"PushSp", 0, "FFFE", "0000", 0xFF},
                                                QuirkCase{"ShiftByMoreThan31", 1, "0000", "0002", 33},
                                                QuirkCase{"ArithmeticShiftByMoreThan31", 2, "FFFF", "FF80", 40},
                                                QuirkCase{"RotateThroughCarryByMoreThan31", 3, "0002", "0008", 35},
                                                QuirkCase{"ShiftBelow32", 4, "0000", "0000", 17},
                                                QuirkCase{"RotateByMoreThan31", 5, "2341", "2341", 36},
                                                QuirkCase{"ArithmeticShiftBelow32", 6, "FFFF", "FFFF", 20},
                                                // 20 mod 17: three positions.
                                                QuirkCase{"RotateThroughCarryBelow32", 7, "0008", "0008", 20},
                                                QuirkCase{"LogicalShiftBelow32", 9, "0000", "0000", 20},
                                                QuirkCase{"ArithmeticShiftOfAByteBelow32", 10, "00FF", "00FF", 12}),
                                            ::testing::ValuesIn(cpuModels())),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + "On" +
                                  std::string(cpuModelName(std::get<1>(param.param)));
                         });

TEST(EightySixQuirks, ADoubleWordShiftsByUpTo31) {
  const RunResult r = runGuest("quirks", "8", smallBudget());
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.console, "F800");  // FFFFF800h
  EXPECT_EQ(r.exitCode, 20);
}

// The guest parses its tail digit by digit: keep the digits the same.
uint64_t instructionsFor(int count, int mode) {
  char tail[16];
  std::snprintf(tail, sizeof tail, "%05d %d", count, mode);
  const RunResult r = runGuest("repcount", tail, smallBudget());
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  return r.instructions;
}

struct RepCase {
  int count;
  int mode;
  uint64_t iterations;  // what the string instruction counts for
};

class RepCounting : public ::testing::TestWithParam<RepCase> {};

TEST_P(RepCounting, EachIterationCountsAsAnInstruction) {
  const RepCase c = GetParam();
  EXPECT_EQ(instructionsFor(c.count, c.mode) - instructionsFor(1, c.mode), c.iterations - 1);
}

INSTANTIATE_TEST_SUITE_P(Strings, RepCounting,
                         ::testing::Values(RepCase{0, 0, 1}, RepCase{2, 0, 2}, RepCase{1000, 0, 1000},
                                           RepCase{65535, 0, 65535},
                                           // REPE CMPSB stops at the sixth byte, the first that differs.
                                           RepCase{100, 1, 6}, RepCase{3, 1, 3},
                                           // 32-bit addressing counts with ECX.
                                           RepCase{4000, 2, 4000}));

TEST(RepCounting, RepLoopCostsWhatTheSameLoopOfSingleMovesCountsPerMove) {
  // A LOOP of MOVSB executes two instructions per byte moved.
  EXPECT_EQ(instructionsFor(500, 3) - instructionsFor(1, 3), 2u * 499);
}

TEST(RepCounting, VirtualTimeRunsDuringABigCopy) {
  auto m = guestMachine("repcount", "65535 0");
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited);
  EXPECT_NEAR(r.seconds, 65535.0 / DefaultInstructionsPerSecond, 0.0005);
}

struct TrafficCase {
  const char* name;
  int kind;  // of guests/traffic.asm
  // Bytes each unit of the count adds.
  BusTraffic perUnit;
};

void PrintTo(const TrafficCase& c, std::ostream* os) { *os << c.name; }

BusTraffic trafficFor(int count, int kind) {
  const RunResult r = runGuest("traffic", std::to_string(count) + " " + std::to_string(kind), smallBudget());
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  return r.bus;
}

class BusCounting : public ::testing::TestWithParam<TrafficCase> {};

// The guest's runs for two counts differ by the traffic of the extra units
// alone: every byte fetched, read, written or moved through a port once.
TEST_P(BusCounting, CountsEveryByteOnceIncludingEachRepIteration) {
  const TrafficCase& c = GetParam();
  constexpr int Units = 1000;
  // Counts of as many digits: the guest parses them in as many steps.
  const BusTraffic d = trafficFor(2 * Units, c.kind) - trafficFor(Units, c.kind);
  const BusTraffic& u = c.perUnit;
  EXPECT_EQ(d.codeBytes, u.codeBytes * Units);
  EXPECT_EQ(d.memoryReadBytes, u.memoryReadBytes * Units);
  EXPECT_EQ(d.memoryWriteBytes, u.memoryWriteBytes * Units);
  EXPECT_EQ(d.videoReadBytes, u.videoReadBytes * Units);
  EXPECT_EQ(d.videoWriteBytes, u.videoWriteBytes * Units);
  EXPECT_EQ(d.portBytes, u.portBytes * Units);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BusCounting,
                         // perUnit: code, read, written, video read, video written, port bytes.
                         ::testing::Values(TrafficCase{"RepMovsw", 0, {0, 2, 2, 0, 0, 0}},
                                           TrafficCase{"RepStosbToVideo", 1, {0, 0, 1, 0, 1, 0}},
                                           TrafficCase{"RepLodsbFromVideo", 2, {0, 1, 0, 1, 0, 0}},
                                           // LODSB, STOSB and LOOP are four bytes of code.
                                           TrafficCase{"LoopOfLodsbStosb", 3, {4, 1, 1, 0, 0, 0}},
                                           TrafficCase{"LoopOfOutIn", 4, {4, 0, 0, 0, 0, 2}}),
                         test_cases::ByName());

TEST(BusCounting, MachineAndRunResultAgree) {
  auto m = guestMachine("traffic", "100 1");
  const RunResult r = m->run();
  const BusTraffic now = m->busTraffic();
  EXPECT_EQ(r.bus.busBytes(), now.busBytes());
  EXPECT_EQ(now.busBytes(), now.codeBytes + now.memoryReadBytes + now.memoryWriteBytes + now.portBytes);
  EXPECT_GE(now.videoWriteBytes, 100u);
}

struct FaultCase {
  const char* tail;
  Outcome outcome;
  const char* message;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, EndTheRunWithAClearResult) {
  const RunResult r = runGuest("faults", GetParam().tail, smallBudget());
  EXPECT_EQ(r.outcome, GetParam().outcome) << r.message;
  EXPECT_NE(r.message.find(GetParam().message), std::string::npos) << r.message;
  EXPECT_LT(r.instructions, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Misdeeds, Faults,
                         ::testing::Values(FaultCase{"1", Outcome::Fault, "divide error at 1000:"},
                                           FaultCase{"2", Outcome::Fault, "invalid opcode at 1000:"},
                                           FaultCase{"2", Outcome::Fault, "(bytes 0F FF FF FF"},
                                           FaultCase{"3", Outcome::Fault, "general protection"},
                                           FaultCase{"4", Outcome::Fault, "halted with the timer interrupt disabled"},
                                           FaultCase{"5", Outcome::Fault, "halted with the timer interrupt disabled"},
                                           // With its own handler the program deals with the fault itself.
                                           FaultCase{"6", Outcome::Exited, "exited with code 3"},
                                           FaultCase{"7", Outcome::Fault, "switched to protected mode"},
                                           FaultCase{"8", Outcome::Fault,
                                                     "EIP 00012345 lies beyond the 64 KB code segment 1000"}));

TEST(Budget, EndlessLoopEndsWithinTheBudget) {
  const RunResult r = runGuest("spin", {}, smallBudget(100000));
  EXPECT_EQ(r.outcome, Outcome::BudgetExhausted);
  EXPECT_GE(r.instructions, 100000u);
  EXPECT_LT(r.instructions, 100010u);
  EXPECT_NE(r.message.find("instruction budget of 100000 exhausted"), std::string::npos) << r.message;
}

TEST(Budget, VirtualTimeLimitEndsAnEndlessSleep) {
  MachineConfig c;
  c.secondsLimit = 30;
  // Waits for 60000 ticks with HLT: about 55 minutes.
  const RunResult r = runGuest("ticks", "60000 1", c);
  EXPECT_EQ(r.outcome, Outcome::BudgetExhausted) << r.message;
  EXPECT_NE(r.message.find("virtual time limit"), std::string::npos) << r.message;
  EXPECT_NEAR(r.seconds, 30, 0.1);
}

TEST(Garbage, RandomProgramsEndWithinTheBudgetWithAClearResult) {
  constexpr uint64_t Budget = 200000;
  std::set<Outcome> seen;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> program(4096);
    for (uint8_t& b : program) b = static_cast<uint8_t>(random());
    Machine m(smallBudget(Budget), std::make_unique<TextCard>());
    m.load(program, {}, ProgramFormat::Com);
    const RunResult r = m.run();
    if (r.outcome == Outcome::Exited) {
      EXPECT_TRUE(r.exitCode >= 0 && r.exitCode <= 255) << seed;
    }
    EXPECT_FALSE(r.message.empty()) << "seed " << seed;
    EXPECT_LE(r.instructions, Budget + 65536) << "seed " << seed << ": " << r.message;
    seen.insert(r.outcome);
  }
  // Random bytes meet unsupported calls and invalid instructions.
  EXPECT_TRUE(seen.count(Outcome::Unsupported) || seen.count(Outcome::Fault));
}

}  // namespace
}  // namespace pcsim::testing
