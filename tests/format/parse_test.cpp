#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "format/parse.h"
#include "test_files.h"
#include "tests/case_names.h"

namespace showpic::format {
namespace {

using testing::composedFile;
using testing::le16;
using testing::patternImage;
using testing::putLe16;
using testing::rampPalette;

struct RoundTripCase {
  std::string name;
  int width, height, bits;
  EncodingChoice encoding;
  size_t viewerLength;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class ParseRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ParseRoundTrip, GivesBackWhatWasComposed) {
  const RoundTripCase& c = GetParam();
  IndexedImage image = patternImage(c.width, c.height, c.bits);
  EncodedPicture encoded = encodePicture(image, c.bits, c.encoding);
  std::vector<uint8_t> file = composedFile(image, c.bits, c.encoding, c.viewerLength);

  ParsedPicture p = parse(file);
  EXPECT_EQ(p.header.width, c.width);
  EXPECT_EQ(p.header.height, c.height);
  EXPECT_EQ(p.header.bitsPerPixel, c.bits);
  EXPECT_EQ(p.header.bytesPerLine, encoded.header.bytesPerLine);
  EXPECT_EQ(p.header.encoding, encoded.header.encoding);
  EXPECT_EQ(p.header.creator(), "showpic");
  EXPECT_EQ(p.data, encoded.data);
  ASSERT_TRUE(p.viewerEnd.has_value());
  EXPECT_EQ(*p.viewerEnd, c.viewerLength);
  EXPECT_EQ(p.dataStart % 16, 0u);
  EXPECT_GE(p.dataStart, c.viewerLength + 512);
  EXPECT_LT(p.dataStart, c.viewerLength + 512 + 16);
  EXPECT_EQ(p.dataFileOffset(), 64 + p.dataStart);
  EXPECT_TRUE(p.dataComplete());
  EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
  size_t colours = size_t{1} << c.bits;
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(p.palette[i], i < colours ? rampPalette()[i] : Rgb{}) << i;
  EXPECT_EQ(decodePicture(p), image);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ParseRoundTrip,
    ::testing::Values(RoundTripCase{"OneBitRaw", 61, 9, 1, EncodingChoice::Raw, 0x267E},
                      RoundTripCase{"TwoBitRunLength", 30, 7, 2, EncodingChoice::RunLength, 0x2680},
                      RoundTripCase{"ThreeBitRaw", 17, 5, 3, EncodingChoice::Raw, 0x1234},
                      RoundTripCase{"FourBitRunLength", 636, 4, 4, EncodingChoice::RunLength, 0x337},
                      RoundTripCase{"EightBitRaw", 320, 3, 8, EncodingChoice::Raw, 0x400},
                      RoundTripCase{"EightBitRunLength", 33, 40, 8, EncodingChoice::RunLength, 0x267E}),
    test_cases::ByName());

// Another producer's viewer of another length: the data start comes from
// the executable header, whatever the stored data offset says.
TEST(Parse, TakesTheDataStartFromTheStackSegment) {
  IndexedImage image = patternImage(16, 4, 8);
  std::vector<uint8_t> file = composedFile(image, 8, EncodingChoice::Raw, 0x1000);
  putLe16(file, 64 + 0x09, 0x0123);  // a stale data offset
  ParsedPicture p = parse(file);
  EXPECT_EQ(p.dataStart, 0x1200u);
  EXPECT_FALSE(p.viewerEnd.has_value());
  ASSERT_EQ(p.warnings.size(), 1u);
  EXPECT_NE(p.warnings[0].find("dataOffset"), std::string::npos) << p.warnings[0];
  EXPECT_EQ(decodePicture(p), image);
}

TEST(Parse, ReportsBytesBehindTheProgramImageAndTrailingData) {
  IndexedImage image = patternImage(16, 4, 8);
  std::vector<uint8_t> file = composedFile(image, 8, EncodingChoice::Raw, 0x1000);
  file.push_back(0x55);  // not counted by the page fields: DOS does not load it
  ParsedPicture p = parse(file);
  EXPECT_EQ(p.loadImageBytes, file.size() - 1 - 64);
  ASSERT_EQ(p.warnings.size(), 1u);
  EXPECT_NE(p.warnings[0].find("not loaded by DOS"), std::string::npos);

  // Extra data inside the load image: counted in the page fields.
  file.back() = 0;
  size_t size = file.size();
  putLe16(file, 2, size % 512);
  putLe16(file, 4, static_cast<unsigned>((size + 511) / 512));
  p = parse(file);
  ASSERT_EQ(p.warnings.size(), 1u);
  EXPECT_NE(p.warnings[0].find("1 bytes of data follow the last row"), std::string::npos) << p.warnings[0];
}

TEST(Parse, IncompleteDataIsReportedWhenAllowed) {
  IndexedImage image = patternImage(40, 10, 8);
  std::vector<uint8_t> file = composedFile(image, 8, EncodingChoice::RunLength, 0x800);
  putLe16(file, 64 + 0x0D, 12);  // two more rows than the data holds
  ParsedPicture p = parse(file, {.requireCompleteData = false});
  EXPECT_EQ(p.scan.completeRows, 10);
  EXPECT_FALSE(p.dataComplete());
  EXPECT_NE(p.scan.problem.find("inside row 10"), std::string::npos) << p.scan.problem;
}

struct BrokenCase {
  std::string name;
  std::function<void(std::vector<uint8_t>&)> damage;
  std::string message;
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class ParseBroken : public ::testing::TestWithParam<BrokenCase> {};

// A good 8-bit raw file of 20 x 10 pixels behind a 0x400-byte viewer
// (data start 0x600), damaged in one way each.
TEST_P(ParseBroken, FailsWithAnErrorNamingTheField) {
  const BrokenCase& c = GetParam();
  std::vector<uint8_t> file = composedFile(patternImage(20, 10, 8), 8, EncodingChoice::Raw, 0x400);
  ASSERT_NO_THROW(parse(file));
  c.damage(file);
  try {
    parse(file);
    FAIL() << "parsed a broken file";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// Keeps the page fields in step with a file whose length was changed, so
// that the check under test is reached.
void fixPages(std::vector<uint8_t>& f) {
  putLe16(f, 2, f.size() % 512);
  putLe16(f, 4, static_cast<unsigned>((f.size() + 511) / 512));
}
auto setField(size_t fileOffset, unsigned value) {
  return [=](std::vector<uint8_t>& f) { putLe16(f, fileOffset, value); };
}
auto imageField(size_t imageOffset, unsigned value) { return setField(64 + imageOffset, value); }

INSTANTIATE_TEST_SUITE_P(
    Files, ParseBroken,
    ::testing::Values(
        BrokenCase{"Empty", [](auto& f) { f.clear(); }, "shorter than the 64-byte executable header"},
        BrokenCase{"TruncatedExeHeader", [](auto& f) { f.resize(40); }, "shorter than the 64-byte"},
        BrokenCase{"NotMz", setField(0, 0x4D5A), "signature is 0x4D5A"},
        BrokenCase{"HeaderParagraphs", setField(0x08, 2), "header size is 2 paragraphs"},
        BrokenCase{"LastPageTooLarge", setField(0x02, 600), "last-page byte count is 600"},
        BrokenCase{"NoPages", setField(0x04, 0), "page count is 0"},
        BrokenCase{"PagesDescribeLessThanTheHeader",
                   [](auto& f) {
                     putLe16(f, 4, 1);
                     putLe16(f, 2, 10);
                   },
                   "less than the header"},
        BrokenCase{"Truncated", [](auto& f) { f.resize(f.size() - 100); }, "truncated"},
        BrokenCase{"TruncatedInsideThePalette",
                   [](auto& f) {
                     f.resize(64 + 0x100);
                     fixPages(f);
                   },
                   "ends inside the picture header or palette"},
        BrokenCase{"Relocations", setField(0x06, 1), "1 relocation entries"},
        BrokenCase{"EntryPoint", setField(0x14, 0x336), "initial CS:IP"},
        BrokenCase{"StackPointer", setField(0x10, 0x100), "initial SP is 0x0100"},
        BrokenCase{"StackSegmentBeyondTheFile", setField(0x0E, 0x0FFF), "beyond the end of the program image"},
        BrokenCase{"StackSegmentInsideThePalette", setField(0x0E, 0x0010), "inside the picture header and palette"},
        BrokenCase{"NoEntryJump", [](auto& f) { f[64] = 0xEB; }, "near jump"},
        BrokenCase{"EntryJumpIntoThePalette", imageField(0x01, 0x0010), "entry jump leads to image offset 0x0013"},
        BrokenCase{"EntryJumpIntoTheData", imageField(0x01, 0x0700), "outside the viewer's code"},
        BrokenCase{"HeaderSignature", imageField(0x03, 0x1234), "header signature is 0x1234"},
        BrokenCase{"BitsFive", imageField(0x11, 5), "bitsPerPixel is 5"},
        BrokenCase{"BitsNegative", imageField(0x11, 0xFFF8), "bitsPerPixel is -8"},
        BrokenCase{"WidthZero", imageField(0x0B, 0), "width is 0"},
        BrokenCase{"WidthNegative", imageField(0x0B, 0x8000), "width is -32768"},
        BrokenCase{"HeightZero", imageField(0x0D, 0), "height is 0"},
        BrokenCase{"BytesPerLineNegative", imageField(0x0F, 0xFFFF), "bytesPerLine is -1"},
        BrokenCase{"BytesPerLineBelowWidth", imageField(0x0F, 19), "bytesPerLine is 19"},
        BrokenCase{"BytesPerLineHuge", imageField(0x0F, 0x7FFF), "at most 32760"},
        BrokenCase{"DataShorterThanTheHeaderSays", imageField(0x0D, 11), "inside row 10"},
        // Read as run-length codes, the raw bytes are literals until the
        // last, a run whose value byte is missing.
        BrokenCase{"RunLengthCodesStopShort",
                   [](auto& f) {
                     putLe16(f, 64 + 0x13, 2);
                     f.back() = 0xC5;
                   },
                   "inside row 9"}),
    test_cases::ByName());

// Every cut of a file, and every single-byte change of its headers, is
// either parsed or refused with a FormatError: never a crash or an
// out-of-bounds read (run under the sanitizer build to see the latter).
TEST(Parse, SurvivesEveryTruncationAndHeaderByteChange) {
  std::vector<uint8_t> good = composedFile(patternImage(24, 6, 4), 4, EncodingChoice::RunLength, 0x340);
  for (size_t length = 0; length < good.size(); ++length) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
    EXPECT_THROW(parse(cut), FormatError) << "length " << length;
    // The same cut with page fields that agree with it.
    if (length >= 64) {
      fixPages(cut);
      try {
        parse(cut);
      } catch (const FormatError&) {
      }
    }
  }
  for (size_t offset = 0; offset < 64 + 0x40; ++offset) {
    for (unsigned value : {0x00u, 0x01u, 0x7Fu, 0x80u, 0xC0u, 0xFFu}) {
      std::vector<uint8_t> changed = good;
      changed[offset] = static_cast<uint8_t>(value);
      try {
        ParsedPicture p = parse(changed, {.requireCompleteData = false});
        if (p.dataComplete()) decodePicture(p);
      } catch (const FormatError&) {
      }
    }
  }
}

}  // namespace
}  // namespace showpic::format
