// `showpic run` ends with the DOS program's exit code, and with statuses
// of its own, above what a key gives, when the run does not end in DOS.
#include <gtest/gtest.h>

#include <string>

#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

using format::EncodingChoice;

struct StatusCase {
  std::string name;
  std::vector<std::string> args;  // after "run"
  int status;
  std::string message;  // a part of standard error
  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class RunStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RunStatus, IsTheProgramsExitCodeOrTheRunsOwn) {
  const StatusCase& c = GetParam();
  Scratch s;
  s.write("P.EXE", pictureFile(pattern(320, 200, 8), 8, EncodingChoice::RunLength, testPalette()));
  s.write("P1.EXE", pictureFile(pattern(640, 200, 1), 1, EncodingChoice::RunLength, testPalette()));
  s.write("EXIT7.EXE", dosProgram({0xB8, 0x07, 0x4C, 0xCD, 0x21}));  // mov ax,4C07h; int 21h
  s.write("DIVIDE.EXE", dosProgram({0x31, 0xC0, 0xF6, 0xF0}));       // xor ax,ax; div al
  s.write("INT60.EXE", dosProgram({0xCD, 0x60}));                    // int 60h
  // pushf; pop ax; and ah,0F0h; mov al,ah; mov ah,4Ch; int 21h: exits with FLAGS bits 12-15
  s.write("FLAGS.EXE", dosProgram({0x9C, 0x58, 0x80, 0xE4, 0xF0, 0x88, 0xE0, 0xB4, 0x4C, 0xCD, 0x21}));
  // push 4C07h; pop ax; int 21h: a 186 instruction first
  s.write("PUSHIMM.EXE", dosProgram({0x68, 0x07, 0x4C, 0x58, 0xCD, 0x21}));
  std::vector<std::string> args{"run"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  RunResult r = s.showpic(args);
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunStatus,
    ::testing::Values(
        StatusCase{"KeyQ", {"P.EXE", "--keys", "q@0.5s"}, 'q', "exited with code 113"},
        StatusCase{"KeyEscape", {"P.EXE", "--keys", "esc"}, 27, "exited with code 27"},
        StatusCase{"KeyEnter", {"P1.EXE", "--adapter", "hercules", "--keys", "enter@1s"}, 13, "exited with code 13"},
        StatusCase{"ExtendedKey", {"P.EXE", "--keys", "f1"}, 0, "exited with code 0"},
        StatusCase{"Version", {"P.EXE", "--args", "/VER"}, 0, "exited with code 0"},
        StatusCase{"TimedHold", {"P.EXE", "--args", "/W01"}, 0, "exited with code 0"},
        StatusCase{"NoGraphicsAdapter", {"P.EXE", "--adapter", "mda"}, 1, "exited with code 1"},
        StatusCase{"AdapterCannotShowIt", {"P.EXE", "--adapter", "cga"}, 2, "exited with code 2"},
        StatusCase{"OwnExitCode", {"EXIT7.EXE"}, 7, "exited with code 7"},
        StatusCase{"WaitingForAKey", {"P.EXE"}, 252, "waiting for a key"},
        StatusCase{"Budget", {"P.EXE", "--budget", "1000"}, 253, "budget exhausted"},
        StatusCase{"ProcessorFault", {"DIVIDE.EXE"}, 254, "divide error"},
        StatusCase{"UnsupportedCall", {"INT60.EXE"}, 255, "unsupported interrupt INT 60h"},
        // The classic processor check: an 8086 sets FLAGS bits 12-15, a
        // 286 in real mode clears them, a 386 keeps what was there (0).
        StatusCase{"Cpu8086", {"FLAGS.EXE", "--cpu", "8086"}, 0xF0, "exited with code 240"},
        StatusCase{"Cpu286", {"FLAGS.EXE", "--cpu", "286"}, 0x00, "exited with code 0"},
        StatusCase{"Cpu386", {"FLAGS.EXE"}, 0x00, "exited with code 0"},
        // What a processor lacks stops the run where the program uses it.
        StatusCase{"LackingInstruction", {"PUSHIMM.EXE", "--cpu", "8086"}, 254, "processor fault: the 8086 has no"},
        StatusCase{"Cpu186", {"PUSHIMM.EXE", "--cpu", "186"}, 7, "exited with code 7"},
        StatusCase{"Usage", {"P.EXE", "--budget", "lots"}, 250, "showpic run: error: "},
        StatusCase{"NotADosProgram", {"MISSING.EXE"}, 251, "cannot open MISSING.EXE"}),
    test_cases::ByName());

// Where the program showed no screen to take, its own exit code stands
// (a viewer's 1 or 2 says why) and no screenshot is written, with a word.
TEST(RunStatusWithAScreenshot, IsTheProgramsWhenNoScreenWasShown) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"NoGraphicsCard", {"--adapter", "mda"}, 1},
      {"CardCannotShowIt", {"--adapter", "cga"}, 2},
      {"VersionOnly", {"--args", "/VER"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write("P.EXE", pictureFile(pattern(320, 200, 8), 8, EncodingChoice::RunLength, testPalette()));
    std::vector<std::string> args{"run", "P.EXE", "--screenshot", "shot.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = s.showpic(args);
    EXPECT_EQ(r.exitCode, c.status) << r.err;
    EXPECT_NE(r.err.find("exited with code " + std::to_string(c.status)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no screenshot was written to shot.png: the program neither waited for a key nor showed a "
                         "graphics screen"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(s.files(), std::vector<std::string>{"P.EXE"});
  }
}

}  // namespace
}  // namespace showpic::cli::testing
