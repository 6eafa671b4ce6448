// The DOSBox-X harness, proven with small guest programs whose screen,
// text and exit code are known, and the processor types it offers, proven
// by what each generation changed: if these pass, a failing viewer test in
// DOSBox-X is the viewer's fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dosbox_run.h"
#include "guest_screens.h"
#include "screen_compare.h"
#include "tests/case_names.h"

namespace showpic::dosbox {
namespace {

const std::filesystem::path DosboxGuestDir = DOSBOX_GUEST_DIR;  // pattern13, tailecho
const std::filesystem::path GuestDir = GUEST_DIR;               // cpuprobe, movzx386

// The harness guests are 8086 code: they run on every processor type.
constexpr const char* Cpu8086 = "8086";

DosboxRun pattern13Run(const std::string& machine, const std::string& key) {
  DosboxRun run;
  run.program = DosboxGuestDir / "pattern13.COM";
  run.machine = machine;
  run.cputype = Cpu8086;
  run.keys = {key};
  run.screenshot = ScreenSize{320, 200};
  return run;
}

std::string messageOf(const DosboxRun& run) {
  try {
    runInDosboxX(run);
  } catch (const DosboxError& e) {
    return e.what();
  }
  ADD_FAILURE() << "the run should have failed";
  return "";
}

// --- Screen and key on the machine types that have mode 13h ---------------
// vgaonly draws 320x200 doubled; every frame comes back at the mode's size.

class Mode13hScreenInDosboxX : public ::testing::TestWithParam<const char*> {};

TEST_P(Mode13hScreenInDosboxX, ShowsThePatternAndEndsWithTheKeysCode) {
  SKIP_WITHOUT_DOSBOX_X();
  const DosboxOutcome outcome = runInDosboxX(pattern13Run(GetParam(), "a"));
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, pattern13Screen()));
  EXPECT_EQ(outcome.exitCode, 'a');
}

INSTANTIATE_TEST_SUITE_P(MachineTypes, Mode13hScreenInDosboxX,
                         ::testing::Values("vgaonly", "svga_s3", "svga_et4000", "svga_paradise", "vesa_nolfb"));

// --- Keys and the exit codes they give --------------------------------------

struct KeyCase {
  const char* name;
  const char* key;  // the harness's key name
  int exitCode;     // the character code INT 16h returns
};

class KeyExitCodeInDosboxX : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyExitCodeInDosboxX, TheKeyTypedEndsTheWaitWithItsCharacterCode) {
  SKIP_WITHOUT_DOSBOX_X();
  const DosboxOutcome outcome = runInDosboxX(pattern13Run("vgaonly", GetParam().key));
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, pattern13Screen()));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyExitCodeInDosboxX,
                         ::testing::Values(KeyCase{"ShiftZ", "shift+z", 'Z'}, KeyCase{"CapitalLetter", "Q", 'Q'},
                                           KeyCase{"Digit", "7", '7'}, KeyCase{"Return", "Return", 13},
                                           KeyCase{"Escape", "Escape", 27}, KeyCase{"CtrlB", "ctrl+b", 2},
                                           KeyCase{"F1", "F1", 0}, KeyCase{"Space", "space", ' '},
                                           KeyCase{"Minus", "minus", '-'},
                                           // At a time instead of once the screen stands still.
                                           KeyCase{"AtOneSecond", "t@1", 't'}),
                         test_cases::ByName());

// --- Console text, command tail, exit codes ----------------------------------

struct ConsoleCase {
  const char* name;
  const char* tail;
  int exitCode;
};

class ConsoleCaptureInDosboxX : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleCaptureInDosboxX, ReturnsThePrintedTextAndTheExitCode) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run;
  run.program = DosboxGuestDir / "tailecho.COM";
  run.cputype = Cpu8086;
  run.commandTail = GetParam().tail;
  run.captureConsole = true;
  const DosboxOutcome outcome = runInDosboxX(run);
  // DOS hands the program everything after its name, the space included.
  EXPECT_EQ(outcome.console, "Hello from the DOS guest.\r\nTail: [ " + std::string(GetParam().tail) + "]\r\n");
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Tails, ConsoleCaptureInDosboxX,
                         ::testing::Values(ConsoleCase{"Zero", "0", 0}, ConsoleCase{"One", "1", 1},
                                           ConsoleCase{"WithSwitches", "128 /VER ?", 128},
                                           ConsoleCase{"Highest", "255", 255}, ConsoleCase{"NoNumber", "/W5 /KEY", 0}),
                         test_cases::ByName());

// --- The processor types -------------------------------------------------------
// DOSBox-X takes an unknown type silently for its default: each name must
// give the generation it names.

struct CpuCase {
  const char* cputype;
  int generation;  // cpuprobe's exit code: 0 8086, 1 80186, 2 80286, 3 80386, 4 80486, 5 Pentium
};

class ProcessorType : public ::testing::TestWithParam<CpuCase> {};

TEST_P(ProcessorType, BehavesAsItsGeneration) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run;
  run.program = GuestDir / "cpuprobe.COM";
  run.cputype = GetParam().cputype;
  EXPECT_EQ(runInDosboxX(run).exitCode, GetParam().generation);
}

INSTANTIATE_TEST_SUITE_P(Generations, ProcessorType,
                         ::testing::Values(CpuCase{"8086", 0}, CpuCase{"8086_prefetch", 0}, CpuCase{"80186", 1},
                                           CpuCase{"286", 2}, CpuCase{"386", 3}, CpuCase{"486", 4},
                                           CpuCase{"pentium", 5}),
                         [](const ::testing::TestParamInfo<CpuCase>& testCase) {
                           return "Cpu" + std::string(testCase.param.cputype);
                         });

// The 8086 is a real one: a 386 instruction (MOVZX, opcode 0F B6) is no
// instruction to it; it runs 0F as POP CS, as the 8086 did.
TEST(ProcessorType, An8086RunsThe386sMovzxAsPopCs) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run;
  run.program = GuestDir / "movzx386.COM";
  run.timeoutSeconds = 10;
  run.cputype = "386";
  EXPECT_EQ(runInDosboxX(run).exitCode, 'A') << "MOVZX AX, BL on a 386";
  run.cputype = Cpu8086;
  EXPECT_EQ(runInDosboxX(run).exitCode, 86) << "POP CS, then MOV DH, 0C3h on an 8086";
}

// --- The screen after the end ---------------------------------------------------

TEST(DosboxXRun, TheScreenAfterTheEndIsWhatTheProgramLeft) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run = pattern13Run("vgaonly", "a");
  run.screenshot = ScreenSize{720, 400};  // back in text mode 3
  run.screenshotAfterExit = true;
  const DosboxOutcome outcome = runInDosboxX(run);
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, RgbImage(720, 400), 0)) << "a cleared text screen, cursor hidden";
  EXPECT_EQ(outcome.exitCode, 'a');
}

// --- Runs that cannot complete say why, within their time bound ------------

TEST(DosboxXRunFailure, AProgramStillWaitingForAKeyIsReportedAsATimeout) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run = pattern13Run("vgaonly", "a");
  run.keys.clear();
  run.screenshot.reset();
  run.timeoutSeconds = 3;
  EXPECT_NE(messageOf(run).find("did not end (still waiting for a key?)"), std::string::npos);
}

TEST(DosboxXRunFailure, AScreenThatNeverTakesTheModesSizeIsReported) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run = pattern13Run("vgaonly", "a");
  run.screenshot = ScreenSize{640, 480};
  run.timeoutSeconds = 3;
  const std::string message = messageOf(run);
  EXPECT_NE(message.find("never settled at 640x480"), std::string::npos) << message;
  EXPECT_NE(message.find("last frame was 640x400"), std::string::npos) << "names the size seen: " << message;
}

TEST(DosboxXRunFailure, AProgramThatEndsBeforeItsKeysIsReported) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run;
  run.program = DosboxGuestDir / "tailecho.COM";
  run.cputype = Cpu8086;
  run.commandTail = "7";
  run.keys = {"a"};
  const std::string message = messageOf(run);
  EXPECT_NE(message.find("ended (exit code 7) before the key 'a' was typed"), std::string::npos) << message;
}

TEST(DosboxXRunFailure, BadRequestsAreRefusedByName) {
  SKIP_WITHOUT_DOSBOX_X();
  DosboxRun run = pattern13Run("vgaonly", "a");
  run.program = DosboxGuestDir / "absent.COM";
  EXPECT_NE(messageOf(run).find("no such program"), std::string::npos);
  run = pattern13Run("vga_typo", "a");
  EXPECT_NE(messageOf(run).find("unknown machine type 'vga_typo'"), std::string::npos);
  run = pattern13Run("vgaonly", "a");
  run.cputype = "8088";
  EXPECT_NE(messageOf(run).find("unknown processor '8088'"), std::string::npos);
  // At a fast 386's speed the old processors send no frames: refused, and why.
  run = pattern13Run("vgaonly", "a");
  run.cycles = 20000;
  EXPECT_NE(messageOf(run).find("--cycles 20000 is too fast for cputype 8086"), std::string::npos);
  run = pattern13Run("vgaonly", "hyper+a");
  EXPECT_NE(messageOf(run).find("unknown modifier 'hyper'"), std::string::npos);
}

}  // namespace
}  // namespace showpic::dosbox
