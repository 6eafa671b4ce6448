#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "display/screen.h"
#include "format/parse.h"
#include "format/png.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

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

// Standard output carries what the program printed, byte for byte; how
// the run ended goes to standard error.
TEST_F(Run, PrintsTheConsoleTextExactlyAndTheOutcomeOnStandardError) {
  RunResult r = scratch.showpic({"run", "P.EXE", "--args", "?"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("       Command line display overrides:\r\n       /CGA - CGA card\r\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "/FAD - Fade in and out (VGA only)\r\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "showpic run")) << r.out;
  EXPECT_TRUE(contains(r.err, "showpic run: exited with code 0 after ")) << r.err;
}

// "-" is standard output: the PNG alone, the console text on standard
// error beside how the run ended.
TEST_F(Run, WritesTheScreenshotToStandardOutput) {
  RunResult r = scratch.showpic({"run", "P.EXE", "--args", "/VER", "--screenshot", "-", "--at-exit"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const format::DecodedPng png = format::decodePng(std::vector<uint8_t>(r.out.begin(), r.out.end()));
  EXPECT_GT(png.rgb.width, 0);
  EXPECT_TRUE(contains(r.err, "This is a self executing picture")) << r.err;
  EXPECT_EQ(scratch.files(), std::vector<std::string>{"P.EXE"});
}

TEST_F(Run, WritesTheEventLogWithVirtualTimesAndAScreenshotAtExit) {
  RunResult r = scratch.showpic(
      {"run", "P.EXE", "--args", "/VER", "--log", "events.txt", "--screenshot", "end.png", "--at-exit"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<uint8_t> bytes = scratch.read("events.txt");
  const std::string log(bytes.begin(), bytes.end());
  EXPECT_TRUE(contains(log, "exit: exit code 0")) << log;
  std::istringstream lines(log);
  double previous = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"( *([0-9]+\.[0-9]{6}) s  [a-z-]+: .*)"))) << line;
    EXPECT_GE(std::stod(m[1]), previous) << line;
    previous = std::stod(m[1]);
  }
  EXPECT_GT(previous, 0);
  format::DecodedPng png = format::decodePng(scratch.read("end.png"));
  EXPECT_FALSE(png.indexed);
  EXPECT_GT(png.rgb.width, 0);
  EXPECT_GT(png.rgb.height, 0);
  EXPECT_EQ(scratch.files(), (std::vector<std::string>{"P.EXE", "end.png", "events.txt"}))
      << "no temporary file is left beside the screenshot";
}

// The log has no silent limit: past --log-limit a last line says how many
// events it left out and how to keep them.
TEST_F(Run, ALimitedLogSaysWhatItLeftOut) {
  RunResult r = scratch.showpic({"run", "P.EXE", "--log", "events.txt", "--log-limit", "5"});
  ASSERT_EQ(r.exitCode, 252) << r.err;
  std::vector<uint8_t> bytes = scratch.read("events.txt");
  const std::string log(bytes.begin(), bytes.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m,
                                std::regex(R"(\.\.\. ([0-9]+) more events left out after the first 5 )"
                                           R"(\(--log-limit ([0-9]+) keeps them all)")))
      << log;
  EXPECT_EQ(std::stoul(m[1]) + 5, std::stoul(m[2]));
  r = scratch.showpic({"run", "P.EXE", "--log", "all.txt", "--log-limit", "0"});
  bytes = scratch.read("all.txt");
  EXPECT_EQ(static_cast<unsigned long>(std::count(bytes.begin(), bytes.end(), '\n')), std::stoul(m[2]));
}

// A run that goes wrong still leaves its log, to see why.
TEST_F(Run, ARunThatStopsEarlyFailsButKeepsItsLog) {
  RunResult r = scratch.showpic({"run", "P.EXE", "--budget", "50", "--log", "events.txt"});
  EXPECT_EQ(r.exitCode, 253);
  EXPECT_TRUE(contains(r.err, "showpic run: budget exhausted after ")) << r.err;
  std::vector<uint8_t> log = scratch.read("events.txt");
  EXPECT_TRUE(contains(std::string(log.begin(), log.end()), "budget")) << std::string(log.begin(), log.end());
}

// On a terminal the program's control bytes are shown escaped; in a pipe
// or with --raw-console they stay as printed.
TEST(RunConsole, EscapesControlBytesOnATerminalOnly) {
  Scratch s;
  // push cs; pop ds; mov dx,msg; mov ah,9; int 21h; mov ax,4C00h; int 21h; msg: ESC "[2J" BEL CR LF "$"
  s.write("ESC.EXE", dosProgram({0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x00,
                                 0x4C, 0xCD, 0x21, 0x1B, '[',  '2',  'J',  0x07, '\r', '\n', '$'}));
  RunResult r = s.showpic({"run", "ESC.EXE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "\x1b[2J\x07\r\n");
  r = s.showpicOnTerminal({"run", "ESC.EXE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "\\x1B[2J\\x07")) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  r = s.showpicOnTerminal({"run", "ESC.EXE", "--raw-console"});
  EXPECT_TRUE(contains(r.out, "\x1b[2J\x07")) << r.out;
}

TEST(RunFourThree, StretchesTheScreenshotAsAMonitorDoes) {
  Scratch s;
  s.write("P.EXE", pictureFile(pattern(640, 350, 4), 4, EncodingChoice::Raw, testPalette()));
  RunResult r = s.showpic({"run", "P.EXE", "--adapter", "ega", "--screenshot", "s.png", "--four-three"});
  ASSERT_EQ(r.exitCode, 252) << r.err;
  EXPECT_TRUE(contains(r.err, "showpic run: waiting for a key")) << r.err;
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
  display::ScreenMode mode;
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
  RunResult r =
      s.showpic({"run", "P.EXE", "--adapter", c.adapter, "--args", c.args, "--keys", "q@1s", "--screenshot", "s.png"});
  ASSERT_EQ(r.exitCode, 'q') << r.err;
  EXPECT_TRUE(contains(r.err, "showpic run: exited with code 113 ")) << r.err;
  format::DecodedPng png = format::decodePng(s.read("s.png"));
  format::ParsedPicture p = format::parse(file);
  format::RgbImage expected = display::asShown(p.header, p.palette, p.data, c.mode);
  ASSERT_EQ(png.rgb.width, expected.width);
  ASSERT_EQ(png.rgb.height, expected.height);
  EXPECT_TRUE(png.rgb == expected);
}

using M = display::ScreenMode;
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
                      ScreenCase{"OneBitOnHercules", 640, 200, 1, EncodingChoice::Raw, "hercules", "",
                                 M::Hercules720x348x2}),
    test_cases::ByName());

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
  // An output that cannot be written fails before the run, not after it.
  if (c.exitCode == 251) {
    EXPECT_FALSE(contains(r.err, "showpic run: exited")) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunErrors,
    ::testing::Values(
        RunErrorCase{"ZeroBudget", {"run", "P.EXE", "--budget", "0"}, 250, "showpic run: error: --budget"},
        RunErrorCase{"BadKeys", {"run", "P.EXE", "--keys", "x@2s,y@1s"}, 250, "showpic run: error: --keys"},
        RunErrorCase{"UnknownKey", {"run", "P.EXE", "--keys", "hyper"}, 250, "--keys"},
        RunErrorCase{"UnknownAdapter",
                     {"run", "P.EXE", "--adapter", "tsneg"},
                     250,
                     "--adapter: 'tsneg' is not one of vga, ega, "},
        RunErrorCase{"UnknownCpu", {"run", "P.EXE", "--cpu", "68000"}, 250, "--cpu: '68000'"},
        RunErrorCase{"AtWithoutAFile", {"run", "P.EXE", "--at", "1s"}, 250, "--at 1s: give the moment and the file"},
        RunErrorCase{"AtWithoutANumber", {"run", "P.EXE", "--at", "1s,2s=f.png"}, 250, "needs a %d"},
        RunErrorCase{"AtABadTime", {"run", "P.EXE", "--at", "soon=f.png"}, 250, "'soon' is not a moment"},
        RunErrorCase{"NotAnExecutable", {"run", "TEXT.EXE"}, 251, "TEXT.EXE: "},
        RunErrorCase{"MissingFile", {"run", "NONE.EXE"}, 251, "cannot open NONE.EXE"},
        RunErrorCase{"ScreenshotExists",
                     {"run", "P.EXE", "--args", "/VER", "--screenshot", "old.png"},
                     251,
                     "old.png already exists (use --force to replace it)"},
        RunErrorCase{"ScreenshotInAMissingDirectory",
                     {"run", "P.EXE", "--args", "/VER", "--screenshot", "missing/s.png", "--at-exit"},
                     251,
                     "cannot write missing/s.png"},
        RunErrorCase{"LogInAMissingDirectory",
                     {"run", "P.EXE", "--log", "missing/log.txt"},
                     251,
                     "cannot write missing/log.txt"},
        RunErrorCase{"RecordingExists", {"run", "P.EXE", "--record", "old.png"}, 251, "old.png already exists"}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::cli::testing
