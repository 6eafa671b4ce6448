#include <gtest/gtest.h>

#include <string>

#include "format/display.h"
#include "format/parse.h"
#include "format/png.h"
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
  format::DecodedPng png = format::decodePng(scratch.read("end.png"));
  EXPECT_FALSE(png.indexed);
  EXPECT_GT(png.rgb.width, 0);
  EXPECT_GT(png.rgb.height, 0);
  EXPECT_EQ(scratch.files(), (std::vector<std::string>{"P.EXE", "end.png", "events.txt"}))
      << "no temporary file is left beside the screenshot";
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

TEST(RunFourThree, StretchesTheScreenshotAsAMonitorDoes) {
  Scratch s;
  s.write("P.EXE", pictureFile(pattern(640, 350, 4), 4, EncodingChoice::Raw, testPalette()));
  RunResult r = s.showpic({"run", "P.EXE", "--adapter", "ega", "--screenshot", "s.png",
                           "--four-three"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "showpic run: waiting for a key")) << r.out;
  format::DecodedPng png = format::decodePng(s.read("s.png"));
  EXPECT_EQ(png.rgb.width, 640);
  EXPECT_EQ(png.rgb.height, 480);
}

struct ScreenCase {
  std::string name;
  int width, height, bits;
  EncodingChoice encoding;
  std::string adapter;
  std::string args;  // the viewer's command line
  format::ScreenMode mode;
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class RunScreenshot : public ::testing::TestWithParam<ScreenCase> {};

// The real viewer in the simulated PC shows what the format library says
// the adapter shows; the key ends the run with its character code.
TEST_P(RunScreenshot, MatchesThePictureAsTheAdapterShowsIt) {
  const ScreenCase& c = GetParam();
  Scratch s;
  std::vector<uint8_t> file = pictureFile(pattern(c.width, c.height, c.bits), c.bits, c.encoding, testPalette());
  s.write("P.EXE", file);
  RunResult r = s.showpic(
      {"run", "P.EXE", "--adapter", c.adapter, "--args", c.args, "--keys", "q@1s", "--screenshot", "s.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "showpic run: exited with code 113 ")) << r.out;
  format::DecodedPng png = format::decodePng(s.read("s.png"));
  format::ParsedPicture p = format::parse(file);
  format::RgbImage expected = format::asShown(p.header, p.palette, p.data, c.mode);
  ASSERT_EQ(png.rgb.width, expected.width);
  ASSERT_EQ(png.rgb.height, expected.height);
  EXPECT_TRUE(png.rgb == expected);
}

using M = format::ScreenMode;
INSTANTIATE_TEST_SUITE_P(
    Pictures, RunScreenshot,
    ::testing::Values(ScreenCase{"Vga256", 320, 200, 8, EncodingChoice::RunLength, "vga", "", M::Vga320x200x256},
                      ScreenCase{"Vga256Clipped", 400, 300, 8, EncodingChoice::Raw, "vga", "", M::Vga320x200x256},
                      ScreenCase{"Vga16", 640, 480, 4, EncodingChoice::RunLength, "vga", "", M::Vga640x480x16},
                      ScreenCase{"Vga16Narrow", 300, 100, 4, EncodingChoice::Raw, "vga", "", M::Vga640x480x16},
                      ScreenCase{"Vga16BySwitch", 640, 480, 4, EncodingChoice::Raw, "vga", "/VGA", M::Vga640x480x16},
                      ScreenCase{"Vga4Colours", 640, 480, 2, EncodingChoice::Raw, "vga", "", M::Vga640x480x16},
                      ScreenCase{"Ega16", 640, 350, 4, EncodingChoice::RunLength, "ega", "", M::Ega640x350x16},
                      ScreenCase{"Ega8Colours", 640, 480, 3, EncodingChoice::Raw, "ega", "", M::Ega640x350x16},
                      ScreenCase{"Cga", 640, 200, 1, EncodingChoice::RunLength, "cga", "", M::Cga640x200x2},
                      ScreenCase{"Hercules", 720, 348, 1, EncodingChoice::Raw, "hercules", "", M::Hercules720x348x2},
                      ScreenCase{"OneBitOnVga", 100, 50, 1, EncodingChoice::Raw, "vga", "", M::Vga640x480x16},
                      ScreenCase{"OneBitOnEga", 640, 200, 1, EncodingChoice::RunLength, "ega", "", M::Ega640x350x16},
                      ScreenCase{"OneBitOnHercules", 640, 200, 1, EncodingChoice::Raw, "hercules", "", M::Hercules720x348x2}),
    [](const auto& info) { return info.param.name; });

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
        RunErrorCase{"ScreenshotInAMissingDirectory",
                     {"run", "P.EXE", "--args", "/VER", "--screenshot", "missing/s.png", "--at-exit"}, 1,
                     "cannot write missing/s.png"},
        RunErrorCase{"NoWaitForAKey", {"run", "P.EXE", "--args", "/VER", "--screenshot", "new.png"}, 1,
                     "the program never waited for a key"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace showpic::cli::testing
