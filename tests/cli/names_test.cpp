// File names as a terminal shows them: a name's control bytes would
// retitle or clear the terminal, so every command shows them escaped as it
// does a file's creator text, and a name that is not UTF-8 shows U+FFFD
// where its stray bytes are, without failing the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "format/png.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

using format::EncodingChoice;

// ESC ] 0 ; ... BEL retitles a terminal, ESC [ 2 J clears it; FF is no UTF-8.
const std::string Hostile = "\x1B]0;pwned\x07\x1B[2J\xFF";
// ESC and BEL each become four visible characters, a backslash, an x and two hex digits, while the
// stray FF becomes EF BF BD, the UTF-8 form of U+FFFD. The printable rest, such as "[2J", stays as
// it is.
const std::string Shown = "\\x1B]0;pwned\\x07\\x1B[2J\xEF\xBF\xBD";

// One command line whose output must hold the hostile name in its shown form. PrintTo gives only
// the case's name, so that gtest's own messages do not carry the raw control bytes in args to the
// terminal.
struct NameCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string shown;  // a part of standard output and error together
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class HostileName : public ::testing::TestWithParam<NameCase> {};

// Both hostile files are there for each case, so a case picks its input by extension alone: the
// .png is an image for make, the .EXE a finished picture for info, extract and run. A case that
// needs a missing file adds "-gone" to the name.
TEST_P(HostileName, IsShownEscaped) {
  const NameCase& c = GetParam();
  Scratch s;
  s.write(Hostile + ".png", format::encodeRgbPng(format::RgbImage(8, 8)));
  s.write(Hostile + ".EXE", pictureFile(pattern(320, 200, 8), 8, EncodingChoice::Raw, testPalette()));
  const RunResult r = s.showpic(c.args);
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  // Result lines and errors may come on different streams, so they are searched as one text and a
  // case need not say which stream it means.
  const std::string both = r.out + r.err;
  EXPECT_NE(both.find(c.shown), std::string::npos) << both;
  // Finding the escaped name once does not prove that it is escaped everywhere: a second, raw
  // mention would still reach the terminal. Hence no ESC or BEL may stand anywhere in either
  // stream.
  for (char control : {'\x1B', '\x07'}) EXPECT_EQ(both.find(control), std::string::npos) << both;
}

// Status 0 is a command that succeeded, 1 one that failed on a file and 2 a command line that was
// refused. The batch case fails because its second input is a picture program and not an image;
// the last two cases put the name where an option or a command belongs.
INSTANTIATE_TEST_SUITE_P(
    Commands, HostileName,
    ::testing::Values(
        NameCase{"MakesResultLine", {"make", Hostile + ".png", "-o", "OUT.EXE"}, 0, Shown + ".png -> OUT.EXE: 320x200"},
        NameCase{
            "MakesFailure", {"make", Hostile + "-gone.png", "-o", "OUT.EXE"}, 1, "cannot open " + Shown + "-gone.png"},
        NameCase{"MakesBatchFailure",
                 {"make", Hostile + ".png", Hostile + ".EXE", "-o", "out/", "--mkdir"},
                 1,
                 "showpic make: error: " + Shown + ".EXE"},
        NameCase{"InfoDescribes", {"info", Hostile + ".EXE"}, 0, Shown + ".EXE: self-displaying picture"},
        NameCase{"ExtractCannotWrite",
                 {"extract", Hostile + ".EXE", "-o", "missing/" + Hostile + ".png"},
                 1,
                 "cannot write missing/" + Shown + ".png"},
        NameCase{"RunWritesNoScreenshot",
                 {"run", Hostile + ".EXE", "--args", "/VER", "--screenshot", Hostile + "-shot.png"},
                 0,
                 "no screenshot was written to " + Shown + "-shot.png"},
        NameCase{"RunRecords",
                 {"run", Hostile + ".EXE", "--args", "/VER", "--record", Hostile + ".gif"},
                 0,
                 "frames to " + Shown + ".gif"},
        NameCase{"UnknownOption", {"info", Hostile + ".EXE", "--" + Hostile}, 2, "unknown option '--" + Shown + "'"},
        NameCase{"UnknownCommand", {Hostile}, 2, "unknown command '" + Shown + "'"}),
    test_cases::ByName());

// One call of make that writes into out/, with the files it must leave there and what it must say.
struct MakeNameCase {
  std::string name;
  std::vector<std::string> args;  // after "make"; standard input is in.png
  int status;
  // Listed in byte order, since the test sorts what it finds before comparing: "IN.EXE" comes
  // before "IN~1.EXE" because '.' sorts below '~'. The lists must be equal, so an extra file fails
  // the case as a missing one does.
  std::vector<std::string> made;  // the files of out/
  // An empty message is itself a check: standard error must then be empty, so an unexpected
  // warning fails the case.
  std::string message;            // a part of standard error, "" for none
  friend void PrintTo(const MakeNameCase& c, std::ostream* os) { *os << c.name; }
};

class MakeNames : public ::testing::TestWithParam<MakeNameCase> {};

TEST_P(MakeNames, AreWhatAUserMeant) {
  const MakeNameCase& c = GetParam();
  Scratch s;
  s.write("in.png", format::encodeRgbPng(format::RgbImage(8, 8)));
  s.write("Ünïcødé-фото.png", format::encodeRgbPng(format::RgbImage(8, 8)));
  std::vector<std::string> args{"make"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  // The first argument names the file fed to standard input. Cases without "-" get it too and name
  // their inputs in args.
  const RunResult r = s.showpicReading("in.png", args);
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  if (c.message.empty()) EXPECT_EQ(r.err, "");
  else EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  std::vector<std::string> made;
  // A refused command makes no out/ folder. With an error code the iterator then starts at its end
  // instead of throwing, so `made` stays empty and equals the {} of StandardInputTwice.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(s.path("out"), ec))
    made.push_back(entry.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, c.made);
}

// In the first case the accented Latin letters turn into plain capitals, which with the dash fill
// the eight characters of a DOS base name: UNICODE-. Naming one file twice only warns and makes
// two pictures, the second with a ~1 tail, but standard input given twice is refused with status
// 2, as it cannot be read again.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MakeNames,
    ::testing::Values(
        MakeNameCase{"Transliterated", {"Ünïcødé-фото.png", "-o", "out/", "--mkdir"}, 0, {"UNICODE-.EXE"}, ""},
        MakeNameCase{"StandardInput", {"-", "-o", "out/", "--mkdir"}, 0, {"STDIN.EXE"}, ""},
        MakeNameCase{"StandardInputToAFile", {"-", "-o", "out/PIC.EXE", "--mkdir"}, 0, {"PIC.EXE"}, ""},
        MakeNameCase{"StandardInputTwice",
                     {"-", "-", "-o", "out/", "--mkdir"},
                     2,
                     {},
                     "- (standard input) is given more than once; it can be read only once"},
        MakeNameCase{
            "InputTwice",
            {"in.png", "./in.png", "-o", "out/", "--mkdir"},
            0,
            {"IN.EXE", "IN~1.EXE"},
            "showpic make: warning: ./in.png is given twice (also as in.png): each makes a picture of its own"},
        MakeNameCase{
            "OutputNotExe",
            {"in.png", "-o", "out/in.png", "--mkdir"},
            0,
            {"in.png"},
            "showpic make: warning: out/in.png does not end in .EXE: DOS runs a program only under a name that "
            "does"}),
    test_cases::ByName());

// Standard input to standard output: the program alone on standard
// output, what it became on standard error.
TEST(MakeStreams, ReadStandardInputAndWriteStandardOutput) {
  Scratch s;
  s.write("in.png", format::encodeRgbPng(format::RgbImage(8, 8)));
  const RunResult r = s.showpicReading("in.png", {"make", "-", "-o", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // "MZ" opens a DOS executable, so a message printed to standard output ahead of the program
  // would fail here.
  EXPECT_TRUE(r.out.starts_with("MZ")) << r.out.substr(0, 16);
  EXPECT_TRUE(r.err.starts_with("/dev/stdin -> -: 320x200, 256 colours")) << r.err;
  // "-" must mean the stream: a file of that name, or a temporary one left behind, would show in
  // this list.
  EXPECT_EQ(s.files(), std::vector<std::string>{"in.png"});
}

}  // namespace
}  // namespace showpic::cli::testing
