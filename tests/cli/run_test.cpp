#include <gtest/gtest.h>

#include <string>

#include "png_reader.h"
#include "showpic_runner.h"

namespace showpic::cli::testing {
namespace {

using format::EncodingChoice;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("P.EXE", pictureFile(pattern(320, 200, 8), 8, EncodingChoice::RunLength, testPalette()));
  }
  Scratch scratch;
};

TEST_F(Run, PrintsTheConsoleTextAndTheExitCode) {
  RunResult r = scratch.showpic({"run", "P.EXE", "--args", "/VER"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "1.5")) << r.out;  // the version message
  EXPECT_FALSE(contains(r.out, "\r")) << "DOS line ends are printed as Unix ones";
  EXPECT_TRUE(contains(r.out, "showpic run: exited with code 0 after ")) << r.out;
}

TEST_F(Run, WritesTheEventLogAndAScreenshotAtExit) {
  RunResult r = scratch.showpic(
      {"run", "P.EXE", "--args", "/VER", "--log", "events.txt", "--screenshot", "end.png", "--at-exit"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<uint8_t> log = scratch.read("events.txt");
  EXPECT_TRUE(contains(std::string(log.begin(), log.end()), "exit")) << std::string(log.begin(), log.end());
  PngContent png = readPng(scratch.path("end.png").string());
  EXPECT_FALSE(png.indexed);
  EXPECT_GT(png.width, 0);
  EXPECT_GT(png.height, 0);
}

// A run that goes wrong still leaves its log, to see why.
TEST_F(Run, ARunThatStopsEarlyFailsButKeepsItsLog) {
  RunResult r = scratch.showpic({"run", "P.EXE", "--budget", "50", "--log", "events.txt"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(contains(r.out, "showpic run: budget exhausted after ")) << r.out;
  EXPECT_TRUE(contains(r.err, "showpic: the run did not end normally: budget exhausted")) << r.err;
  std::vector<uint8_t> log = scratch.read("events.txt");
  EXPECT_TRUE(contains(std::string(log.begin(), log.end()), "budget")) << std::string(log.begin(), log.end());
}

struct RunErrorCase {
  std::string name;
  std::vector<std::string> args;
  int exitCode;
  std::string message;  // a part of standard error
  friend void PrintTo(const RunErrorCase& c, std::ostream* os) { *os << c.name; }
};

class RunErrors : public ::testing::TestWithParam<RunErrorCase> {};

TEST_P(RunErrors, FailWithAMessageAndAnExitStatusAndWriteNothing) {
  const RunErrorCase& c = GetParam();
  Scratch s;
  s.write("P.EXE", pictureFile(pattern(320, 200, 8), 8, EncodingChoice::Raw, testPalette()));
  s.write("TEXT.EXE", std::vector<uint8_t>(300, 'x'));
  s.write("old.png", {'o', 'l', 'd'});
  std::vector<std::string> before = s.files();
  RunResult r = s.showpic(c.args);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
  EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  EXPECT_EQ(s.files(), before);
  EXPECT_EQ(s.read("old.png"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunErrors,
    ::testing::Values(
        RunErrorCase{"Budget", {"run", "P.EXE", "--budget", "50"}, 3,
                     "the run did not end normally: budget exhausted"},
        RunErrorCase{"ZeroBudget", {"run", "P.EXE", "--budget", "0"}, 2, "--budget"},
        RunErrorCase{"BadKeys", {"run", "P.EXE", "--keys", "x@2s,y@1s"}, 2, "--keys"},
        RunErrorCase{"UnknownKey", {"run", "P.EXE", "--keys", "hyper"}, 2, "--keys"},
        RunErrorCase{"UnknownAdapter", {"run", "P.EXE", "--adapter", "s3"}, 2, "s3"},
        RunErrorCase{"NotAnExecutable", {"run", "TEXT.EXE"}, 1, "TEXT.EXE: "},
        RunErrorCase{"MissingFile", {"run", "NONE.EXE"}, 1, "cannot open NONE.EXE"},
        RunErrorCase{"ScreenshotExists", {"run", "P.EXE", "--args", "/VER", "--screenshot", "old.png"}, 1,
                     "old.png already exists (use --force to replace it)"},
        RunErrorCase{"NoWaitForAKey", {"run", "P.EXE", "--args", "/VER", "--screenshot", "new.png"}, 1,
                     "the program never waited for a key"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace showpic::cli::testing
