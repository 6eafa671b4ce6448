// The processor models: each runs the instructions its processor has and
// refuses the rest before they run, with a processor fault that names the
// instruction and its address.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

#include "guest.h"

namespace pcsim::testing {
namespace {

struct IsaCase {
  const char* name;
  int number;                         // the case of guests/isa.asm, at 300h + number * 10h
  const char* bytes;                  // prefixes and opcode, as the fault shows them
  std::optional<CpuModel> since;      // the first model that has it; none: a 486 instruction
  const char* lacked;                 // what a model without it lacks
  const char* lackedOn386 = nullptr;  // what the 386 lacks, where that differs
  // False: the models that have it raise their own invalid-opcode
  // exception instead of running it.
  bool runs = true;
};

void PrintTo(const IsaCase& c, std::ostream* os) { *os << c.name; }

constexpr CpuModel I8086 = CpuModel::I8086, I186 = CpuModel::I186, I286 = CpuModel::I286, I386 = CpuModel::I386;
constexpr uint16_t GuestSegment = 0x1000;
constexpr uint16_t CasesAt = 0x300, CaseBytes = 0x10;

const IsaCase Cases[] = {
    {"Pusha", 0, "60", I186, "PUSHA"},
    {"Popa", 1, "61", I186, "POPA"},
    {"Bound", 2, "62", I186, "BOUND"},
    {"BoundThroughAnIndexRegister", 33, "62", I186, "BOUND"},
    {"BoundWithASegmentOverride", 34, "26 62", I186, "BOUND"},
    // ARPL exists in protected mode only: invalid opcode in real mode.
    {"Arpl", 3, "63", I286, "ARPL", nullptr, false},
    {"FsOverride", 4, "64 A0", I386, "FS segment prefix 64"},
    {"GsOverride", 5, "65 A0", I386, "GS segment prefix 65"},
    {"OperandSize", 6, "66 B8", I386, "operand-size prefix 66"},
    {"AddressSize", 7, "67 8D", I386, "address-size prefix 67"},
    {"PushImmediateWord", 8, "68", I186, "PUSH imm16"},
    {"ImulImmediateWord", 9, "69", I186, "IMUL r16, r/m16, imm16"},
    {"PushImmediateByte", 10, "6A", I186, "PUSH imm8"},
    {"ImulImmediateByte", 11, "6B", I186, "IMUL r16, r/m16, imm8"},
    {"Insb", 12, "6C", I186, "INSB"},
    {"Insw", 13, "6D", I186, "INSW"},
    {"Outsb", 14, "6E", I186, "OUTSB"},
    {"Outsw", 15, "6F", I186, "OUTSW"},
    {"ShiftByteByImmediate", 16, "C0", I186, "shift or rotate r/m8 by an immediate"},
    {"ShiftWordByImmediate", 17, "C1", I186, "shift or rotate r/m16 by an immediate"},
    {"Enter", 18, "C8", I186, "ENTER"},
    {"Leave", 19, "C9", I186, "LEAVE"},
    {"Smsw", 20, "0F 01", I286, "SGDT/SIDT/LGDT/LIDT/SMSW/LMSW"},
    {"Movzx", 21, "0F B6", I386, "MOVZX"},
    {"NearConditionalJump", 22, "0F 84", I386, "Jcc rel16"},
    {"Setcc", 23, "0F 94", I386, "SETcc"},
    {"OperandSizeBehindRep", 24, "F3 66 A5", I386, "operand-size prefix 66"},
    {"MovzxBehindSegmentOverride", 25, "26 0F B6", I386, "MOVZX"},
    {"InsbBehindRep", 26, "F3 6C", I186, "INSB"},
    {"Bswap", 27, "66 0F C8", std::nullopt, "operand-size prefix 66", "BSWAP"},
    {"Cpuid", 28, "0F A2", std::nullopt, "CPUID"},
    {"Cmov", 29, "0F 44", std::nullopt, "CMOVcc"},
    {"Xadd", 30, "0F C0", std::nullopt, "XADD"},
    {"Plain8086Code", 31, "", I8086, ""},
};

MachineConfig on(CpuModel model) {
  MachineConfig c = smallBudget(100000);
  c.cpu = model;
  return c;
}

class InstructionSets : public ::testing::TestWithParam<std::tuple<IsaCase, CpuModel>> {};

TEST_P(InstructionSets, EachModelRunsWhatItHasAndRefusesTheRest) {
  const auto& [c, model] = GetParam();
  auto m = guestMachine("isa", std::to_string(c.number), on(model));
  const RunResult r = m->run();
  const uint16_t at = static_cast<uint16_t>(CasesAt + c.number * CaseBytes);
  if (c.since && model >= *c.since && !c.runs) {
    char expected[40];
    std::snprintf(expected, sizeof expected, "invalid opcode at %04X:%04X", GuestSegment, at);
    EXPECT_EQ(r.outcome, Outcome::Fault);
    EXPECT_NE(r.message.find(expected), std::string::npos) << r.message;
    EXPECT_FALSE(r.processorFault);
    return;
  }
  if (c.since && model >= *c.since) {
    EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.processorFault);
    return;
  }
  ASSERT_EQ(r.outcome, Outcome::Fault) << r.message;
  ASSERT_TRUE(r.processorFault) << r.message;
  const ProcessorFault& f = *r.processorFault;
  EXPECT_EQ(f.cpu, model);
  EXPECT_EQ(f.at, (FarPtr{GuestSegment, at}));
  EXPECT_EQ(f.bytes, c.bytes);
  EXPECT_EQ(f.instruction, model == I386 && c.lackedOn386 ? c.lackedOn386 : c.lacked);
  EXPECT_EQ(r.message, f.text());
  EXPECT_TRUE(m->events().contains("fault", f.text())) << m->events().dump();
  EXPECT_TRUE(m->events().contains("run", f.text())) << m->events().dump();
}

INSTANTIATE_TEST_SUITE_P(Table, InstructionSets,
                         ::testing::Combine(::testing::ValuesIn(Cases), ::testing::ValuesIn(cpuModels())),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + "On" +
                                  std::string(cpuModelName(std::get<1>(param.param)));
                         });

TEST(ProcessorFault, SaysWhatTheProcessorLacksAndWhere) {
  EXPECT_EQ(runGuest("isa", "0", on(I8086)).message, "processor fault: the 8086 has no PUSHA (60) at 1000:0300");
  EXPECT_EQ(runGuest("isa", "24", on(I286)).message,
            "processor fault: the 286 has no operand-size prefix 66 (F3 66 A5) at 1000:0480");
}

struct TrapCase {
  CpuModel model;
  int number;
  int vector = 6;  // the exception the program takes
};

class InvalidOpcodeVector : public ::testing::TestWithParam<TrapCase> {};

// A 186 or later raises its invalid-opcode exception, which a program that
// took the vector handles itself, given the address of the instruction
// (and so its BOUND exception).
TEST_P(InvalidOpcodeVector, TakenByTheProgramOnA186AndLater) {
  const TrapCase c = GetParam();
  const uint16_t at = static_cast<uint16_t>(CasesAt + c.number * CaseBytes);
  const RunResult r = runGuest("isa", std::to_string(c.number) + (c.vector == 6 ? " 1" : " 2"), on(c.model));
  if (c.model == I8086) {
    EXPECT_EQ(r.outcome, Outcome::Fault) << r.message;
    EXPECT_TRUE(r.processorFault) << r.message;
    return;
  }
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, c.vector);
  char ip[8];
  std::snprintf(ip, sizeof ip, "%04X", at);
  EXPECT_EQ(r.console, ip);
  EXPECT_FALSE(r.processorFault);
}

INSTANTIATE_TEST_SUITE_P(Models, InvalidOpcodeVector,
                         ::testing::Values(TrapCase{I8086, 0}, TrapCase{I186, 20}, TrapCase{I286, 6},
                                           TrapCase{I386, 28}),
                         [](const auto& param) { return "On" + std::string(cpuModelName(param.param.model)); });

// BOUND with AX outside its bounds: the BOUND exception (INT 5) returns
// to the instruction.
INSTANTIATE_TEST_SUITE_P(Bound, InvalidOpcodeVector,
                         ::testing::Values(TrapCase{I8086, 32, 5}, TrapCase{I186, 32, 5}, TrapCase{I286, 32, 5},
                                           TrapCase{I386, 32, 5}),
                         [](const auto& param) { return "On" + std::string(cpuModelName(param.param.model)); });

}  // namespace
}  // namespace pcsim::testing
