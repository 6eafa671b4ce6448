// Large 256-colour pictures where no 640x480 256-colour mode can be had:
// "/VSA" without a VESA BIOS that offers it, and adapters that are no VGA
// at all. The viewer says the card is inappropriate and leaves the text
// screen as it was, instead of drawing into a mode that was never entered.
#include <gtest/gtest.h>

#include <string>

#include "tests/case_names.h"
#include "tests/viewer/viewer_texts.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

struct RefusalCase {
  const char* name;
  const char* adapter;
  const char* tail;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class VesaRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(VesaRefusal, EndsWithCodeTwoAndAnUntouchedScreen) {
  const RefusalCase& c = GetParam();
  RunOptions options;
  options.adapter = c.adapter;
  options.tail = c.tail;
  const Session session =
      runViewer(exeOf(makePicture(640, 480, 8, format::EncodingChoice::RunLength, [](int x, int y) { return x ^ y; })),
                options);
  EXPECT_FALSE(session.held) << session.events;
  ASSERT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.result.exitCode, 2);
  EXPECT_EQ(session.result.console, viewer::printed(viewer::WrongAdapterMessage));
  EXPECT_TRUE(session.result.textMode);
  EXPECT_TRUE(session.modeEvents.empty()) << session.events;
  // Nothing of the picture's palette reached the DAC.
  EXPECT_EQ(session.events.find("(DAC data"), std::string::npos) << session.events;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cards, VesaRefusal, testing::Values(
    // The BIOS answers 4F00h but has no mode 101h, so 4F02h fails.
    RefusalCase{"VesaBiosWithoutTheMode", "vesa-no101", " /VSA"},
    RefusalCase{"ChipWithoutVesaBios", "tseng", " /VSA"},
    RefusalCase{"EgaHasNoVesaBios", "ega", " /vsa"},
    // The Super VGA probes look at VGA registers: off a VGA they do not
    // run, and the adapter found refuses the picture itself.
    RefusalCase{"ProbedEga", "ega", ""},
    RefusalCase{"ProbedCga", "cga", ""},
    RefusalCase{"ProbedHercules", "hercules", ""}),
    test_cases::ByName());
// clang-format on

}  // namespace
}  // namespace viewer_test
