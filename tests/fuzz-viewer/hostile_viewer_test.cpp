// The viewer given hostile files in the simulated PC: headers outside the
// format, data that stops short or never completes a line, and a card
// named that the machine does not have. Each must end within its budget,
// write nowhere but its own image, the video memory and its stack, and
// give back the timer vector and a text mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/tools/viewer_image.h"
#include "format/codec.h"
#include "format/compose.h"
#include "format/little_endian.h"
#include "hostile_run.h"
#include "tests/case_names.h"

namespace fuzz_viewer {
namespace {

namespace F = showpic::format;
namespace L = showpic::layout;
using Bytes = std::vector<std::uint8_t>;

struct HostileCase {
  std::string name;
  std::string adapter;
  std::string tail;
  int bitsPerPixel;
  F::EncodingChoice encoding;
  // Header fields written over the valid picture's; -1 leaves a field as it is.
  int width = -1, height = -1, bytesPerLine = -1;
  // The data behind the viewer instead of the picture's own, when set.
  std::function<Bytes()> data = {};
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

constexpr int Keep = -1;

Bytes repeated(Bytes pattern, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

Bytes hostileFile(const HostileCase& c) {
  F::IndexedImage image(16, 4, 1);
  F::EncodedPicture e = F::encodePicture(image, c.bitsPerPixel, c.encoding);
  F::Palette palette{};
  palette[1] = {0xFF, 0xFF, 0xFF};
  Bytes exe = F::compose(showpic::viewerImage(), e.header, palette, e.data);
  if (c.data) {
    exe.resize(L::ExeHeaderBytes + L::dataStartFor(static_cast<unsigned>(showpic::viewerImage().size())));
    Bytes data = c.data();
    exe.insert(exe.end(), data.begin(), data.end());
    F::writeLe16(exe, L::ExeFieldLastPageBytes, static_cast<unsigned>(exe.size() % L::ExePageBytes));
    F::writeLe16(exe, L::ExeFieldPages, static_cast<unsigned>((exe.size() + L::ExePageBytes - 1) / L::ExePageBytes));
  }
  std::span<std::uint8_t> image16 = std::span(exe).subspan(L::ExeHeaderBytes);
  for (auto [field, value] :
       {std::pair{L::FieldWidth, c.width}, {L::FieldHeight, c.height}, {L::FieldBytesPerLine, c.bytesPerLine}})
    if (value != Keep) F::writeLe16(image16, field, static_cast<unsigned>(value) & 0xFFFF);
  return exe;
}

class HostileViewerRun : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileViewerRun, EndsInTimeAndLeavesTheMachineSound) {
  const HostileCase& c = GetParam();
  Verdict v = runHostile({hostileFile(c), c.adapter, c.tail, ""});
  std::string faults;
  for (Fault f : v.faults) faults += std::string(faultName(f)) + " ";
  EXPECT_TRUE(v.ok()) << faults << "(" << v.detail << ")";
  EXPECT_EQ(v.result.outcome, pcsim::Outcome::Exited) << v.result.message;
}

const F::EncodingChoice Raw = F::EncodingChoice::Raw, RunLength = F::EncodingChoice::RunLength;

INSTANTIATE_TEST_SUITE_P(
    Files, HostileViewerRun,
    ::testing::Values(
        // Runs of 63 that pass 32,767 on a 32,761-byte line.
        HostileCase{"LineLongerThanASignedCountOnCga", "cga", " /W00", 1, RunLength, Keep, 3, 32761,
                    [] {
                      return repeated({0xFF, 0xAA}, 3 * 521);
                    }},
        HostileCase{"LineLongerThanASignedCountOnVga", "vga", " /W00", 8, RunLength, Keep, 3, 32767,
                    [] {
                      return repeated({0xFF, 0x07}, 3 * 521);
                    }},
        // 80 KB of runs of count 0: no line ever fills up.
        HostileCase{"RunsOfCountZero", "vga", " /W00", 8, RunLength, 320, 200, 320,
                    [] {
                      return repeated({0xC0, 0x00}, 40000);
                    }},
        HostileCase{"RunsOfCountZeroInPlanes", "ega", " /W00", 4, RunLength, 640, 350, Keep,
                    [] {
                      return repeated({0xC0, 0x0F}, 40000);
                    }},
        HostileCase{"DataStopsAtOnce", "vga", " /W00", 4, RunLength, 640, 480, Keep, [] { return Bytes{}; }},
        HostileCase{"RawDataFarShorterThanItsRows", "vga", " /W00", 8, Raw, 320, 200, 32767,
                    [] { return Bytes(100, 0x11); }},
        HostileCase{"ZeroWidth", "vga", " /W00", 4, Raw, 0, Keep, Keep},
        HostileCase{"NegativeWidth", "ega", " /W00", 2, RunLength, -100, Keep, Keep},
        HostileCase{"ZeroHeight", "vga", " /W00", 8, Raw, Keep, 0, Keep},
        HostileCase{"NegativeHeight", "hercules", " /W00", 1, Raw, Keep, -32768, Keep},
        HostileCase{"ZeroBytesPerLine", "vga", " /W00", 8, RunLength, Keep, Keep, 0},
        HostileCase{"NegativeBytesPerLine", "cga", " /W00", 1, Raw, Keep, Keep, -32768},
        // A VGA named on machines without one: its status port never
        // leaves retrace.
        HostileCase{"VgaNamedWithNoCard", "none", " /VGA /FAD /W00", 8, Raw},
        HostileCase{"VgaNamedOnHercules", "hercules", " /VGA /W00", 4, Raw},
        // A Hercules named on a VGA: its mode 07h at the end is one a VGA
        // BIOS sets. Another chip named: its mode number is ignored.
        HostileCase{"HerculesNamedOnVga", "vga", " /HER /W00", 1, Raw},
        HostileCase{"HerculesNamedOnVesa", "vesa", " /HER /W00", 1, Raw},
        HostileCase{"ParadiseNamedOnTseng", "tseng", " /PAR /W00", 8, Raw},
        HostileCase{"OakNamedOnAti", "ati", " /OAK /W00", 8, Raw},
        HostileCase{"TridentNamedOnVesa", "vesa", " /TRI /W00", 8, Raw}),
    test_cases::ByName());

// Depths outside the format, on each card that takes them, with fades.
class HostileDepth : public ::testing::TestWithParam<int> {};

TEST_P(HostileDepth, EndsInTimeAndLeavesTheMachineSound) {
  F::IndexedImage image(16, 4, 1);
  F::EncodedPicture e = F::encodePicture(image, 8, F::EncodingChoice::Raw);
  Bytes exe = F::compose(showpic::viewerImage(), e.header, {}, e.data);
  F::writeLe16(std::span(exe).subspan(L::ExeHeaderBytes), L::FieldBitsPerPixel,
               static_cast<unsigned>(GetParam()) & 0xFFFF);
  for (const char* adapter : {"vga", "ega", "cga"}) {
    SCOPED_TRACE(adapter);
    Verdict v = runHostile({exe, adapter, " /FAD /W00", ""});
    EXPECT_TRUE(v.ok()) << v.detail;
    EXPECT_EQ(v.result.outcome, pcsim::Outcome::Exited) << v.result.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, HostileDepth, ::testing::Values(-32768, -1, 0, 5, 9, 15, 16, 32, 32767));

}  // namespace
}  // namespace fuzz_viewer
