// No file destroyed by mistake: an output that is an input or another
// output is refused with or without --force, and an interrupted command
// leaves no temporary file behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "format/png.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

namespace fs = std::filesystem;
using format::EncodingChoice;

struct SameFileCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string message;  // a part of standard error
  friend void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }
};

class SameFile : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(SameFile, IsRefusedAndNothingIsWritten) {
  const SameFileCase& c = GetParam();
  Scratch s;
  const std::vector<uint8_t> picture = pictureFile(pattern(320, 200, 8), 8, EncodingChoice::Raw, testPalette());
  s.write("P.EXE", picture);
  s.write("in.png", format::encodeRgbPng(format::RgbImage(4, 4)));
  const std::vector<uint8_t> image = s.read("in.png");
  fs::create_hard_link(s.path("P.EXE"), s.path("HARD.EXE"));
  fs::create_symlink("P.EXE", s.path("LINK.EXE"));
  const std::vector<std::string> before = s.files();
  RunResult r = s.showpic(c.args);
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_EQ(s.files(), before);
  EXPECT_EQ(s.read("P.EXE"), picture);
  EXPECT_EQ(s.read("in.png"), image);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SameFile,
    ::testing::Values(
        SameFileCase{"RunScreenshotOverItsInput",
                     {"run", "P.EXE", "--screenshot", "P.EXE", "--force"},
                     251,
                     "cannot write P.EXE: it is an input"},
        SameFileCase{
            "RunLogOverItsInputByAnotherPath", {"run", "P.EXE", "--log", "./P.EXE", "--force"}, 251, "it is an input"},
        SameFileCase{"RunRecordOverAHardLink",
                     {"run", "P.EXE", "--record", "HARD.EXE", "--force"},
                     251,
                     "cannot write HARD.EXE: it is the input P.EXE"},
        SameFileCase{"RunFrameOverASymbolicLink",
                     {"run", "P.EXE", "--at", "1s=LINK.EXE", "--force"},
                     251,
                     "cannot write LINK.EXE: it is the input P.EXE"},
        SameFileCase{"RunTwoOutputsInOne",
                     {"run", "P.EXE", "--screenshot", "a.png", "--log", "./a.png"},
                     251,
                     "cannot write ./a.png: it is the same file as the output a.png"},
        SameFileCase{"RunFramesNumberedIntoOne",
                     {"run", "P.EXE", "--at", "1s=f.png", "--at", "2s=f.png"},
                     251,
                     "same file as the output f.png"},
        SameFileCase{"ExtractOverItsInput", {"extract", "P.EXE", "-o", "P.EXE", "--force"}, 1, "it is an input"},
        SameFileCase{"ExtractThroughALink",
                     {"extract", "LINK.EXE", "-o", "HARD.EXE", "--force"},
                     1,
                     "cannot write HARD.EXE: it is the input LINK.EXE"},
        SameFileCase{
            "MakeOverItsInput", {"make", "in.png", "-o", "./in.png", "--force"}, 1, "./in.png is one of the inputs"}),
    test_cases::ByName());

// Runs a program that loops for ever with these output options, waits
// until their `temporaries` are there and sends `signal`: the run ends by
// that signal and leaves no file behind.
void expectNoTemporaryLeftBy(int signal, const std::vector<std::string>& outputs, size_t temporaries) {
  Scratch s;
  s.write("LOOP.EXE", dosProgram({0xEB, 0xFE}));  // jmp $
  const std::vector<std::string> before = s.files();
  std::vector<std::string> args = {"run", "LOOP.EXE"};
  args.insert(args.end(), outputs.begin(), outputs.end());
  Scratch::Started run = s.start(args);
  const size_t expected = before.size() + temporaries;
  for (int tries = 0; tries < 500 && s.files().size() < expected; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(s.files().size(), expected) << "the run has started";
  ASSERT_EQ(::kill(run.pid, signal), 0);
  RunResult r = s.wait(run);
  EXPECT_EQ(r.exitCode, 128 + signal) << r.err;
  EXPECT_EQ(s.files(), before);
}

class Interrupted : public ::testing::TestWithParam<int> {};

// A run killed by SIGTERM, SIGINT or SIGHUP while its outputs are being
// made removes their temporary files and ends by that signal.
TEST_P(Interrupted, RunLeavesNoTemporaryFile) {
  expectNoTemporaryLeftBy(GetParam(), {"--log", "log.txt", "--record", "r.gif", "--screenshot", "s.png"}, 3);
}

// More outputs than a fixed table of temporaries would hold (it had 64).
TEST(InterruptedRun, LeavesNoneOfAHundredFrames) {
  std::string moments;
  for (int second = 1; second <= 100; ++second) moments.append(std::to_string(second)).append("s,");
  moments.back() = '=';
  expectNoTemporaryLeftBy(SIGTERM, {"--at", moments + "frame%d.png"}, 100);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& testCase) {
  return std::string(testCase.param == SIGTERM ? "Term" : testCase.param == SIGINT ? "Int" : "Hup");
});

}  // namespace
}  // namespace showpic::cli::testing
