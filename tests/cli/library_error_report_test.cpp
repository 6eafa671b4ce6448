// Every command reports a library's error the one way: "showpic COMMAND:
// error: " and the library's message, led by the input's name when the
// library was handed bytes and could not name the file itself, and never
// named twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "format/parse.h"
#include "make/load.h"
#include "pcsim/machine.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

// These bytes go both into the files the command reads and straight into the library calls of the
// table. The two must stay the same, because a message may quote details of its input, such as a
// size. At namespace scope, the table's lambdas can use them without a capture.
const std::vector<uint8_t> NotAPicture(600, 'M');
const std::vector<uint8_t> NotAnImage(300, 'x');

// The library's own message for the same bytes.
std::string messageOf(const std::function<void()>& fail) {
  // Only FileError is turned into text; an exception of another type leaves the function and fails
  // the test. If nothing is thrown, the text returned at the end matches no real report, so the
  // comparison fails and says why.
  try {
    fail();
  } catch (const FileError& e) {
    return e.what();
  }
  return "(the library took the bytes)";
}

struct ReportCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string ledBy;  // the input's name and ": ", or "" when the library names the file
  // Called in the test body, not while the table is built, so the library runs only for the case
  // being tested.
  std::function<std::string()> message;
  friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class LibraryErrorReport : public ::testing::TestWithParam<ReportCase> {};

// Compares standard error whole, so a second line, a missing line feed or a name given twice all
// fail. For the info case the expected text is "showpic info: error: NOTAPIC.EXE: ", then the
// library's message and a line feed.
TEST_P(LibraryErrorReport, IsOneLineThatNamesTheFileOnce) {
  const ReportCase& c = GetParam();
  Scratch s;
  s.write("NOTAPIC.EXE", NotAPicture);
  s.write("TEXT.EXE", NotAnImage);
  s.write("bad.png", NotAnImage);
  s.write("P.EXE", pictureFile(pattern(320, 200, 8), 8, format::EncodingChoice::Raw, testPalette()));
  const RunResult r = s.showpic(c.args);
  if (r.err.find("without the emulator") != std::string::npos) GTEST_SKIP() << "showpic was built without it";
  EXPECT_EQ(r.exitCode, c.status);
  EXPECT_EQ(r.err, "showpic " + c.args.front() + ": error: " + c.ledBy + c.message() + "\n");
}

// The library calls must use the options the command uses: info and page parse without requiring
// complete data, extract with the defaults. Make passes the file's name to the library, so its
// lead is empty.
INSTANTIATE_TEST_SUITE_P(
    Commands, LibraryErrorReport,
    ::testing::Values(
        ReportCase{"InfoOfNoPicture",
                   {"info", "NOTAPIC.EXE"},
                   1,
                   "NOTAPIC.EXE: ",
                   [] { return messageOf([] { format::parse(NotAPicture, {.requireCompleteData = false}); }); }},
        ReportCase{"ExtractOfNoPicture",
                   {"extract", "NOTAPIC.EXE", "-o", "out.png"},
                   1,
                   "NOTAPIC.EXE: ",
                   [] { return messageOf([] { format::parse(NotAPicture); }); }},
        ReportCase{"PageOfNoPicture",
                   {"page", "NOTAPIC.EXE", "-o", "site"},
                   1,
                   "NOTAPIC.EXE: ",
                   [] { return messageOf([] { format::parse(NotAPicture, {.requireCompleteData = false}); }); }},
        ReportCase{"RunOfNoProgram",
                   {"run", "TEXT.EXE"},
                   251,
                   "TEXT.EXE: ",
                   [] { return messageOf([] { pcsim::Machine(pcsim::MachineConfig{}).load(NotAnImage); }); }},
        ReportCase{"MakeOfNoImage",
                   {"make", "bad.png", "-o", "BAD.EXE"},
                   1,
                   "",
                   [] { return messageOf([] { make::ImageSource::open(NotAnImage, "bad.png"); }); }},
        ReportCase{"RunWithAnOutputItCannotWrite",
                   {"run", "P.EXE", "--log", "missing/log.txt"},
                   251,
                   "",
                   [] { return std::string("cannot write missing/log.txt: No such file or directory"); }}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::cli::testing
