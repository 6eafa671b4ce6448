// Large 256-colour pictures where no 640x480 256-colour mode can be had:
// "/VSA" without a VESA BIOS that offers it, and adapters that are no VGA
// at all. The viewer says the card is inappropriate and leaves the text
// screen as it was, instead of drawing into a mode that was never entered.
#include <gtest/gtest.h>

#include <string>

#include "pcsim/video/svga/vesa.h"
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

void expectRefused(const RunOptions& options) {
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

TEST_P(VesaRefusal, EndsWithCodeTwoAndAnUntouchedScreen) {
  RunOptions options;
  options.adapter = GetParam().adapter;
  options.tail = GetParam().tail;
  expectRefused(options);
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

// A VESA BIOS that lists mode 101h but fails the mode-information call
// tells nothing of the rows or banks; the viewer refuses the mode rather
// than draw by a block left empty, found by probing or by switch.
TEST(VesaRefusalOfMode, WhoseInformationCallFails) {
  for (const char* tail : {"", " /VSA"}) {
    SCOPED_TRACE(tail);
    RunOptions options;
    options.tail = tail;
    options.makeCard = [] {
      return std::make_unique<pcsim::video::svga::VesaCard>("vesa",
                                                            pcsim::video::svga::VesaVariant{.modeInformation = false});
    };
    expectRefused(options);
  }
}

}  // namespace
}  // namespace viewer_test
