// Usage errors as the best Unix tools give them: the subcommand's name,
// the argument at fault, the nearest valid option or value, the usage line.
#include <gtest/gtest.h>

#include <string>

#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

// One wrong command line and what showpic must answer. args starts with the subcommand and may not
// be empty, since the test builds the expected usage line from args[0].
struct UsageCase {
  std::string name;
  std::vector<std::string> args;
  // In the table below, run's errors give 250 and the other commands' give 2.
  int status;
  std::string message;  // the first line of standard error
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // struct's bytes.
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// The scratch directory starts empty: the x and P.EXE of the cases are never created, so showpic
// has to report the fault in the arguments rather than the absent file. The checks are EXPECTs, so
// one run shows all the parts of the answer that differ.
TEST_P(UsageErrors, NameTheArgumentSuggestAndShowTheUsage) {
  const UsageCase& c = GetParam();
  Scratch s;
  RunResult r = s.showpic(c.args);
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  // The whole line must match, so a change in showpic's wording has to be made in the table too.
  // If standard error has no newline, find gives npos and substr takes all of it.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << r.err;
  // The leading newline makes the usage start a line of its own after the message; for info that
  // line begins "Usage: showpic info [OPTIONS]".
  EXPECT_NE(r.err.find("\nUsage: showpic " + c.args[0] + " [OPTIONS]"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Run 'showpic " + c.args[0] + " --help' for more."), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

// Messages name an option by one spelling whichever was typed: -j is reported as --jobs, --colors
// as --colours. The colour limit follows the picture's depth: 256 without --target, 16 for ega16,
// exactly 2 for cga. The 20-digit job count is beyond even a 64-bit integer, so it covers a number
// that cannot simply be converted and then compared with the limit. The valid values are written
// out in full, so a new target or adapter has to be added to these texts.
INSTANTIATE_TEST_SUITE_P(
    Commands, UsageErrors,
    ::testing::Values(
        UsageCase{"MisspeltOption",
                  {"make", "x", "-o", "y", "--taget", "ega16"},
                  2,
                  "showpic make: error: unknown option '--taget' (did you mean '--target'?)"},
        UsageCase{"MisspeltValue",
                  {"make", "x", "-o", "y", "--target", "ega"},
                  2,
                  "showpic make: error: --target: 'ega' is not one of vga256, svga256, vga16, ega16, cga, hercules "
                  "(did you mean 'ega16'?)"},
        UsageCase{"MissingFile", {"info"}, 2, "showpic info: error: FILE is required"},
        UsageCase{"AdapterNearlyRight",
                  {"extract", "P.EXE", "-o", "p.png", "--as-shown", "hercule"},
                  2,
                  "showpic extract: error: --as-shown: 'hercule' is not one of vga, ega, cga, hercules, mda, none, "
                  "paradise, ati, trident, tseng, oak, vesa, vesa-gran4k, vesa-nowinfunc, vesa-pitch1024, vesa-no101, "
                  "vesa-lines400 (did you mean 'hercules'?)"},
        UsageCase{
            "NothingNear", {"run", "P.EXE", "--zzzzzzzz"}, 250, "showpic run: error: unknown option '--zzzzzzzz'"},
        UsageCase{"ShortOption",
                  {"run", "P.EXE", "--scrsenhot", "s.png"},
                  250,
                  "showpic run: error: unknown option '--scrsenhot' (did you mean '--screenshot'?)"},
        // Numbers, ranges and depths as a person writes them.
        UsageCase{"NoJobs",
                  {"make", "x", "-o", "y", "--jobs", "0"},
                  2,
                  "showpic make: error: --jobs must be 1 or more, not 0"},
        UsageCase{"HalfAJob",
                  {"make", "x", "-o", "y", "-j", "1.5"},
                  2,
                  "showpic make: error: --jobs must be a whole number, 1 or more, not '1.5'"},
        UsageCase{"TooManyJobs",
                  {"make", "x", "-o", "y", "--jobs", "99999999999999999999"},
                  2,
                  "showpic make: error: --jobs must be 1 or more, at most 2147483647, not 99999999999999999999"},
        UsageCase{"BrightnessAWord",
                  {"make", "x", "-o", "y", "--brightness", "abc"},
                  2,
                  "showpic make: error: --brightness must be a number from -100 to 100, not 'abc'"},
        UsageCase{"GammaOutOfRange",
                  {"make", "x", "-o", "y", "--gamma", "0"},
                  2,
                  "showpic make: error: --gamma must be from 0.1 to 10, not 0"},
        UsageCase{"NoColours",
                  {"make", "x", "-o", "y", "--colours", "0"},
                  2,
                  "showpic make: error: --colours must be from 2 to 256 for 8-bit pictures, not 0"},
        UsageCase{"OneColour",
                  {"make", "x", "-o", "y", "--target", "ega16", "--colors", "1"},
                  2,
                  "showpic make: error: --colours must be from 2 to 16 for 4-bit pictures, not 1"},
        UsageCase{"TwoColourTarget",
                  {"make", "x", "-o", "y", "--target", "cga", "--colours", "4"},
                  2,
                  "showpic make: error: 1-bit pictures have exactly 2 colours, not --colours 4"},
        UsageCase{"SizeOfNothing",
                  {"make", "x", "-o", "y", "--size", "0x5"},
                  2,
                  "showpic make: error: --size: a picture of 0x5 at 8 bits per pixel cannot be stored: width is 0; "
                  "it must be from 1 to 32767"},
        UsageCase{"NoBudget",
                  {"run", "P.EXE", "--budget", "0"},
                  250,
                  "showpic run: error: --budget must be 1 or more, not 0"},
        UsageCase{"LogLimitAWord",
                  {"run", "P.EXE", "--log-limit", "all"},
                  250,
                  "showpic run: error: --log-limit must be a whole number, 0 or more, not 'all'"},
        UsageCase{"UnknownKeyListsTheNames",
                  {"run", "P.EXE", "--keys", "shift-f1"},
                  250,
                  "showpic run: error: --keys: key script: \"shift-f1\": shift- takes one character key (shift-a is A, "
                  "shift-1 is !)"}),
    test_cases::ByName());

// Every subcommand's help says what its exit statuses mean and ends with
// examples.
TEST(Help, HasExitStatusesAndEndsWithExamples) {
  Scratch s;
  for (const char* command : {"make", "info", "extract", "run", "page"}) {
    RunResult r = s.showpic({command, "--help"});
    ASSERT_EQ(r.exitCode, 0) << command;
    // The newlines on both sides match the heading only as a whole line.
    const size_t status = r.out.find("\nExit status:\n");
    const size_t examples = r.out.find("\nExamples:\n");
    EXPECT_NE(status, std::string::npos) << r.out;
    // This one has to stop the test: with npos, examples + 1 below would wrap to 0 and search the
    // whole text.
    ASSERT_NE(examples, std::string::npos) << r.out;
    EXPECT_LT(status, examples) << r.out;
    // A blank line would begin another section, so none may follow the heading, not even between
    // two examples or at the very end. The + 1 steps over the newline before the heading.
    EXPECT_EQ(r.out.find("\n\n", examples + 1), std::string::npos) << "nothing after the examples:\n" << r.out;
  }
}

}  // namespace
}  // namespace showpic::cli::testing
