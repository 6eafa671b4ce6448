// The DOS side of the machine: loading programs, the program segment
// prefix, the INT 21h calls, and the errors for what it does not provide.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "guest.h"
#include "test_card.h"

namespace pcsim::testing {
namespace {

std::string hex4(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

TEST(Dos, PrintsAndExitsWithItsCode) {
  const RunResult r = runGuest("hello");
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 42);
  EXPECT_EQ(r.console, "Hello, DOS\r\n!");
  EXPECT_EQ(r.strayWrites, 0u);
  EXPECT_TRUE(r.changedVectors.empty());
}

TEST(Dos, ConsoleTextAppearsOnTheScreenThroughTheVideoBios) {
  auto m = guestMachine("hello");
  m->run();
  const Image screen = m->screen();
  std::string firstLine, secondLine;
  for (int x = 0; x < 10; ++x) firstLine += static_cast<char>(screen.at(x, 0).r);
  secondLine += static_cast<char>(screen.at(0, 1).r);
  EXPECT_EQ(firstLine, "Hello, DOS");
  EXPECT_EQ(secondLine, "!");
}

TEST(Dos, ConsoleAndExitAreLogged) {
  auto m = guestMachine("hello");
  m->run();
  EXPECT_TRUE(m->events().contains("console", "Hello, DOS")) << m->events().dump();
  EXPECT_TRUE(m->events().contains("exit", "exit code 42 (INT 21h AH=4Ch)")) << m->events().dump();
  EXPECT_TRUE(m->events().contains("run", "exited")) << m->events().dump();
}

TEST(Dos, CallsAreLoggedWithTheirRegistersWhenAskedFor) {
  MachineConfig c;
  c.logCalls = true;
  auto m = guestMachine("hello", {}, c);
  m->run();
  const auto calls = m->events().of("call");
  ASSERT_EQ(calls.size(), 3u) << m->events().dump();
  EXPECT_EQ(calls[0].text.substr(0, 13), "INT 21h AX=09");
  EXPECT_NE(calls[0].text.find("DS=1000"), std::string::npos) << calls[0].text;
  EXPECT_NE(calls[0].text.find("called from 1000:0105"), std::string::npos) << calls[0].text;
  EXPECT_EQ(calls[2].text.substr(0, 15), "INT 21h AX=4C2A");
  auto quiet = guestMachine("hello");
  quiet->run();
  EXPECT_EQ(quiet->events().count("call"), 0u);
}

TEST(Dos, ReturnFromComProgramEndsThroughPspInt20) {
  const RunResult r = runGuest("ret");
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Dos, RunAfterTheEndReportsTheSameResult) {
  auto m = guestMachine("hello");
  const RunResult first = m->run();
  const RunResult again = m->run();
  EXPECT_EQ(again.outcome, first.outcome);
  EXPECT_EQ(again.exitCode, first.exitCode);
  EXPECT_EQ(again.instructions, first.instructions);
}

TEST(Rom, FarCalledCardRoutineRunsInTheMachineAndReturns) {
  auto m = guestMachine("farcall");
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.console, "004F");
  EXPECT_TRUE(m->events().contains("bank", "window <- 0005")) << m->events().dump();
}

struct TailCase {
  std::string tail;
};

class CommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, ReachesTheProgramThroughItsPsp) {
  const std::string& tail = GetParam().tail;
  auto m = guestMachine("tail", tail);
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  // The PSP segment from INT 21h AH=62h, then INT 20h (CD 20) at PSP:0000.
  EXPECT_EQ(r.console, "[" + tail + "]" + hex4(m->programSegment()) + " 20CD");
  EXPECT_EQ(r.exitCode, static_cast<int>(tail.size()));
  const uint32_t psp = m->programSegment() * 16u;
  EXPECT_EQ(m->peek(psp + 0x81 + static_cast<uint32_t>(tail.size())), 0x0D);
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandTail,
                         ::testing::Values(TailCase{""}, TailCase{" /VER"}, TailCase{"/w05 /KEY"},
                                           TailCase{std::string(126, 'x')}));

TEST(Dos, ExeIsRelocatedAndStartsWhereItsHeaderSays) {
  auto m = guestMachine("mzreloc");
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 7);
  const unsigned image = m->programSegment() + 0x10u;
  // CS is image paragraph 1; the data segment and the stack follow the code.
  const std::string cs = hex4(image + 1);
  ASSERT_EQ(r.console.size(), std::string("CCCC DDDD SSSS 0100 relocated").size()) << r.console;
  EXPECT_EQ(r.console.substr(0, 5), cs + " ");
  const unsigned long data = std::stoul(r.console.substr(5, 4), nullptr, 16);
  const unsigned long stack = std::stoul(r.console.substr(10, 4), nullptr, 16);
  EXPECT_GT(data, image + 1);
  EXPECT_GT(stack, data);
  EXPECT_EQ(r.console.substr(15), "0100 relocated");
  EXPECT_EQ(r.strayWrites, 0u) << m->events().dump();
}

struct CallCase {
  std::string tail;
  Outcome outcome;
  std::string message;
};

class UnsupportedCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(UnsupportedCall, EndsTheRunNamingTheCall) {
  const RunResult r = runGuest("call", GetParam().tail, smallBudget());
  EXPECT_EQ(r.outcome, GetParam().outcome) << r.message;
  EXPECT_NE(r.message.find(GetParam().message), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, UnsupportedCall,
    ::testing::Values(CallCase{"33 61", Outcome::Unsupported,
                               "unsupported DOS call INT 21h AH=3Dh (AX=3D00h) called from 1000:0110"},
                      CallCase{"33 72", Outcome::Unsupported, "unsupported DOS call INT 21h AH=48h"},
                      CallCase{"47 0", Outcome::Unsupported, "unsupported interrupt INT 2Fh"},
                      CallCase{"22 5", Outcome::Unsupported, "unsupported keyboard call INT 16h AH=05h"},
                      CallCase{"26 2", Outcome::Unsupported, "unsupported time call INT 1Ah AH=02h"},
                      CallCase{"16 79", Outcome::Unsupported, "INT 10h AX=4F00h called from 1000:0110"},
                      CallCase{"32 0", Outcome::Exited, "exited with code 0"},
                      CallCase{"33 0", Outcome::Exited, "exited with code 0"}));

// --- loading executables built here, good and bad -----------------------------------

struct ExeFields {
  uint16_t lastPageBytes = 0, pages = 0, relocations = 0, headerParagraphs = 2;
  uint16_t minExtra = 0, maxExtra = 0xFFFF, ss = 0, sp = 0x200, ip = 0, cs = 0, relocationTable = 0x1C;
};

void put16(std::vector<uint8_t>& f, size_t at, uint16_t v) {
  if (f.size() < at + 2) f.resize(at + 2);
  f[at] = static_cast<uint8_t>(v);
  f[at + 1] = static_cast<uint8_t>(v >> 8);
}

// An MZ file whose image is `code`, with header fields as given; pages and
// last-page bytes follow from the sizes unless given.
std::vector<uint8_t> makeExe(std::vector<uint8_t> code, ExeFields h, bool deriveSize = true) {
  std::vector<uint8_t> f(h.headerParagraphs * 16u, 0);
  f[0] = 'M', f[1] = 'Z';
  f.insert(f.end(), code.begin(), code.end());
  if (deriveSize) {
    h.lastPageBytes = static_cast<uint16_t>(f.size() % 512);
    h.pages = static_cast<uint16_t>((f.size() + 511) / 512);
  }
  put16(f, 2, h.lastPageBytes);
  put16(f, 4, h.pages);
  put16(f, 6, h.relocations);
  put16(f, 8, h.headerParagraphs);
  put16(f, 10, h.minExtra);
  put16(f, 12, h.maxExtra);
  put16(f, 14, h.ss);
  put16(f, 16, h.sp);
  put16(f, 20, h.ip);
  put16(f, 22, h.cs);
  put16(f, 24, h.relocationTable);
  return f;
}

// MOV AX, 4C00h + code; INT 21h
std::vector<uint8_t> exitWith(uint8_t code) { return {0xB8, code, 0x4C, 0xCD, 0x21}; }

RunResult runBytes(std::span<const uint8_t> program, std::string_view tail = {},
                   ProgramFormat format = ProgramFormat::Exe) {
  Machine m(smallBudget(), std::make_unique<TextCard>());
  m.load(program, tail, format);
  return m.run();
}

TEST(ExeLoader, RunsMinimalExecutablesOfEveryHeaderShape) {
  struct Case {
    const char* what;
    ExeFields fields;
    size_t padTo;
  };
  const Case cases[] = {
      {"32-byte header", {}, 0},
      {"512-byte header", {.headerParagraphs = 32}, 0},
      {"image filling its last page exactly", {}, 512 - 32},
      {"entry point not at the start", {.ip = 3}, 0},
      {"no relocations, table offset meaningless", {.relocationTable = 0xFFFF}, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> code = exitWith(9);
    if (c.fields.ip) code.insert(code.begin(), c.fields.ip, 0x90);
    if (c.padTo) code.resize(c.padTo, 0x90);
    const RunResult r = runBytes(makeExe(code, c.fields));
    EXPECT_EQ(r.outcome, Outcome::Exited) << c.what << ": " << r.message;
    EXPECT_EQ(r.exitCode, 9) << c.what;
  }
}

TEST(ExeLoader, RefusesBadFilesWithClearMessages) {
  const std::vector<uint8_t> good = makeExe(exitWith(0), {});
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::string message;
  };
  std::vector<Case> cases{
      {"empty file", {}, "not an MZ executable"},
      {"zip file", {'P', 'K', 3, 4, 0, 0, 0, 0}, "starts with 50 4B"},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12), "truncated MZ header"},
      {"image cut short", std::vector<uint8_t>(good.begin(), good.end() - 2), "truncated: the MZ header declares"},
      {"no pages", makeExe(exitWith(0), {.lastPageBytes = 37, .pages = 0}, false), "0 pages"},
      {"last page count too big", makeExe(exitWith(0), {.lastPageBytes = 600, .pages = 1}, false), "last-page"},
      {"header too small", makeExe(std::vector<uint8_t>(64, 0x90), {.headerParagraphs = 1}), "header's size"},
      {"relocation outside the image", makeExe(exitWith(0), {.relocations = 1}), "relocation 0 points"},
      {"relocation table past the end", makeExe(exitWith(0), {.relocations = 40}), "relocation table"},
      {"more memory than there is", makeExe(exitWith(0), {.minExtra = 0x9000}), "needs"},
  };
  // A relocation entry at 1Ch pointing beyond the 5-byte image.
  put16(cases[7].file, 0x1C, 0x0040);
  for (const Case& c : cases) {
    Machine m(smallBudget(), std::make_unique<TextCard>());
    try {
      m.load(c.file, {});
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(ExeLoader, RelocatesEveryEntryByTheLoadSegment) {
  // MOV AX, 0 (relocated); MOV BX, 1 (relocated); SUB BX, AX; MOV AL, BL;
  // MOV AH, 4Ch; INT 21h -> exit code 1 whatever the load segment.
  const std::vector<uint8_t> code{0xB8, 0x00, 0x00, 0xBB, 0x01, 0x00, 0x29, 0xC3, 0x88, 0xD8, 0xB4, 0x4C, 0xCD, 0x21};
  std::vector<uint8_t> f = makeExe(code, {.relocations = 2, .headerParagraphs = 3});
  put16(f, 0x1C, 0x0001);  // offset 1, segment 0
  put16(f, 0x1E, 0x0000);
  put16(f, 0x20, 0x0004);  // offset 4
  put16(f, 0x22, 0x0000);
  Machine m(smallBudget(), std::make_unique<TextCard>());
  m.load(f, {});
  const RunResult r = m.run();
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 1);
  const uint32_t image = (m.programSegment() + 0x10u) * 16;
  EXPECT_EQ(m.peek16(image + 1), m.programSegment() + 0x10u);
  EXPECT_EQ(m.peek16(image + 4), m.programSegment() + 0x11u);
}

TEST(Loader, RefusesTooLongTailAndTooBigComProgram) {
  Machine a(smallBudget(), std::make_unique<TextCard>());
  EXPECT_THROW(a.load(makeExe(exitWith(0), {}), std::string(127, 'x')), LoadError);
  Machine b(smallBudget(), std::make_unique<TextCard>());
  EXPECT_THROW(b.load(std::vector<uint8_t>(65300, 0x90), {}, ProgramFormat::Com), LoadError);
}

TEST(Loader, LoadsOnlyOnceAndRunsOnlyAfterLoading) {
  Machine m(smallBudget(), std::make_unique<TextCard>());
  EXPECT_THROW(m.run(), std::logic_error);
  m.load(makeExe(exitWith(0), {}), {});
  EXPECT_THROW(m.load(makeExe(exitWith(0), {}), {}), std::logic_error);
}

}  // namespace
}  // namespace pcsim::testing
