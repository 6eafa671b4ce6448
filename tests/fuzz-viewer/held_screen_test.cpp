// The fuzzer's screen check: the screen the viewer held, however the hold
// ended, against the host's picture as the adapter shows it; skipped where
// the host cannot tell what the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/tools/viewer_image.h"
#include "format/codec.h"
#include "format/compose.h"
#include "format/little_endian.h"
#include "held_screen.h"
#include "hostile_run.h"
#include "tests/case_names.h"

namespace fuzz_viewer {
namespace {

namespace F = showpic::format;
namespace L = showpic::layout;
using Bytes = std::vector<std::uint8_t>;

// Builds a whole viewer executable around a made-up picture. The modulus keeps each index below 1
// << bits, so the picture is valid at its depth: with 1 bit, pixel (0, 1) is 5 % 2 = 1. Dividing x
// by 3 gives short runs of equal pixels, and the pattern depends on x and y alone, so pictures of
// different sizes agree wherever they overlap.
Bytes pictureFile(int width, int height, int bits, F::EncodingChoice encoding) {
  F::IndexedImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<uint8_t>((x / 3 + y * 5) % (1 << bits));
  F::Palette palette{};
  // Green falls by one per entry, so up to 256 entries stay distinct even where red wraps: entries
  // 0 and 64 both have red 0, but green 255 and 191. A wrong index therefore shows up as a wrong
  // colour.
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = {static_cast<uint8_t>(i * 4), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
  const F::EncodedPicture e = F::encodePicture(image, bits, encoding);
  return F::compose(showpic::viewerImage(), e.header, palette, e.data);
}

// One run and whether its screen is expected to be compared; checked is matched against
// Verdict::screenChecked.
struct CheckCase {
  std::string name;
  std::string adapter;
  std::string tail;
  std::string keys;
  int width, height, bits;
  bool checked;
  // googletest finds this by argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class HeldScreenCheck : public ::testing::TestWithParam<CheckCase> {};

// Both expectations are needed: a run whose comparison was skipped also has no faults, so ok()
// alone would not prove that the screens were compared.
TEST_P(HeldScreenCheck, ComparesWhereTheHostKnowsTheScreen) {
  const CheckCase& c = GetParam();
  const Verdict v =
      runHostile({pictureFile(c.width, c.height, c.bits, F::EncodingChoice::RunLength), c.adapter, c.tail, c.keys});
  EXPECT_TRUE(v.ok()) << v.detail;
  EXPECT_EQ(v.screenChecked, c.checked) << v.detail;
}

// Cases marked false must still run without a fault; only the comparison is left out. Fade is
// stopped by holdShowsThePicture, the other three by an empty expectedHeldScreen.
INSTANTIATE_TEST_SUITE_P(
    Holds, HeldScreenCheck,
    ::testing::Values(CheckCase{"KeyWait", "vga", "", "", 40, 30, 8, true},
                      CheckCase{"TimedHold", "vga", " /W01", "", 40, 30, 4, true},
                      CheckCase{"KeyCutsATimedHoldShort", "ega", " /W05 /KEY", "x@1s", 40, 30, 4, true},
                      CheckCase{"StaysInGraphics", "vga", " /DIS", "enter@1s", 40, 30, 8, true},
                      CheckCase{"Cga", "cga", "", "", 100, 50, 1, true},
                      CheckCase{"Hercules", "hercules", " /W00", "", 100, 50, 1, true},
                      CheckCase{"SuperVgaBanks", "paradise", "", "", 400, 300, 8, true},
                      CheckCase{"VesaWithAnotherPitch", "vesa-pitch1024", "", "", 400, 300, 8, true},
                      CheckCase{"VesaWithoutTheMode", "vesa-no101", "", "", 400, 300, 8, true},
                      CheckCase{"VesaReportingFewerLines", "vesa-lines400", "", "", 640, 480, 8, true},
                      // A fade darkens the screen on the way out.
                      CheckCase{"Fade", "vga", " /FAD", "", 40, 30, 8, false},
                      CheckCase{"AdapterSwitch", "vga", " /VGA", "", 40, 30, 8, false},
                      CheckCase{"CardTheHostDoesNotModel", "mda", " /HER", "", 40, 30, 1, false},
                      CheckCase{"PictureTheAdapterRefuses", "cga", "", "", 40, 30, 4, false}),
    test_cases::ByName());

// Run byte C0h: the two decoders agree.
TEST(HeldScreenCheck, CountZeroRunIsNoNewFault) {
  Bytes exe = pictureFile(4, 1, 8, F::EncodingChoice::Raw);
  // The data offset counts from the load image, so the executable header is added to get a
  // position in the file. Cutting there drops the raw pixels and keeps viewer, header fields and
  // palette.
  const size_t dataStart = L::ExeHeaderBytes + L::dataStartFor(static_cast<unsigned>(showpic::viewerImage().size()));
  exe.resize(dataStart);
  for (uint8_t b :
       {static_cast<uint8_t>(L::RunFlagMask), uint8_t{0x55}, uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4}})
    exe.push_back(b);
  // The file was composed as raw, so the encoding field has to change along with the data. This
  // field is addressed within the load image, the two below from the start of the file.
  F::writeLe16(std::span(exe).subspan(L::ExeHeaderBytes), L::FieldEncoding, L::EncodingRunLength);
  // The length changed, so the header's sizes must follow: with 512-byte pages, 1,030 bytes give 6
  // bytes in the last page and 3 pages.
  F::writeLe16(exe, L::ExeFieldLastPageBytes, static_cast<unsigned>(exe.size() % L::ExePageBytes));
  F::writeLe16(exe, L::ExeFieldPages, static_cast<unsigned>((exe.size() + L::ExePageBytes - 1) / L::ExePageBytes));
  const Verdict v = runHostile({exe, "vga", "", ""});
  EXPECT_TRUE(v.ok()) << v.detail;
  EXPECT_TRUE(v.screenChecked);
}

// The comparison finds the pixel where a screen is not the picture.
TEST(HeldScreenCheck, NamesTheFirstPixelThatDiffers) {
  const HostileInput shown{pictureFile(40, 30, 8, F::EncodingChoice::Raw), "vga", "", ""};
  HostileInput other = shown;
  other.exe = pictureFile(41, 30, 8, F::EncodingChoice::Raw);
  const auto expected = expectedHeldScreen(shown);
  const auto otherExpected = expectedHeldScreen(other);
  // Stops the test here if either screen is missing, since both are dereferenced below.
  ASSERT_TRUE(expected && otherExpected);
  pcsim::Image screen = *expected;
  EXPECT_EQ(screenDifference(screen, *expected), "");
  EXPECT_NE(screenDifference(screen, *otherExpected).find("pixel (40, 0)"), std::string::npos)
      << screenDifference(screen, *otherExpected);
  // Only the width changes and the pixels stay, so the difference has to be reported as one of
  // size.
  screen.width = 320 - 1;
  EXPECT_NE(screenDifference(screen, *expected).find("the screen is 319x200"), std::string::npos);
}

}  // namespace
}  // namespace fuzz_viewer
