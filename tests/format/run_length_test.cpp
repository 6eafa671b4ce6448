#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/run_length.h"
#include "tests/case_names.h"

namespace showpic::format {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat(size_t n, uint8_t value) { return Bytes(n, value); }
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct EncodeCase {
  std::string name;
  Bytes line;
  Bytes codes;
  friend void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }
};

class EncodeLine : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeLine, GivesTheExpectedCodesAndDecodesBack) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(encodeLine(c.line), c.codes);
  Bytes decoded(c.line.size(), 0xEE);
  LineDecode d = decodeLine(c.codes, decoded);
  EXPECT_TRUE(d.complete);
  EXPECT_EQ(d.codeBytes, c.codes.size());
  EXPECT_EQ(decoded, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EncodeLine,
    ::testing::Values(EncodeCase{"Empty", {}, {}}, EncodeCase{"SingleLowByte", {0x12}, {0x12}},
                      EncodeCase{"HighestLiteral", {0xBF}, {0xBF}},
                      EncodeCase{"LowestRunFlagValue", {0xC0}, {0xC1, 0xC0}},
                      EncodeCase{"SingleFF", {0xFF}, {0xC1, 0xFF}},
                      EncodeCase{"PairIsARun", {0x05, 0x05}, {0xC2, 0x05}},
                      EncodeCase{"Mixed", {0x01, 0x02, 0x02, 0xC7, 0x00}, {0x01, 0xC2, 0x02, 0xC1, 0xC7, 0x00}},
                      EncodeCase{"RunOf63", repeat(63, 0x11), {0xFF, 0x11}},
                      EncodeCase{"RunOf64", repeat(64, 0x11), {0xFF, 0x11, 0x11}},
                      EncodeCase{"RunOf64High", repeat(64, 0xC5), {0xFF, 0xC5, 0xC1, 0xC5}},
                      EncodeCase{"RunOf127", repeat(127, 0x00), {0xFF, 0x00, 0xFF, 0x00, 0x00}},
                      EncodeCase{"RunOf128", repeat(128, 0x00), {0xFF, 0x00, 0xFF, 0x00, 0xC2, 0x00}},
                      EncodeCase{"AlternatingHigh", {0xC0, 0xFF, 0xC0}, {0xC1, 0xC0, 0xC1, 0xFF, 0xC1, 0xC0}},
                      EncodeCase{"RunsBackToBack", join({repeat(3, 0xAA), repeat(2, 0xAB)}), {0xC3, 0xAA, 0xC2, 0xAB}}),
    test_cases::ByName());

struct DecodeCase {
  std::string name;
  Bytes codes;
  size_t lineLength;
  Bytes line;        // expected content (0xEE where nothing was stored)
  size_t codeBytes;  // where the next line starts
  bool complete;
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeLine : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeLine, ReadsWholeCodesUpToTheLineEnd) {
  const DecodeCase& c = GetParam();
  Bytes line(c.lineLength, 0xEE);
  LineDecode d = decodeLine(c.codes, line);
  EXPECT_EQ(d.complete, c.complete);
  EXPECT_EQ(d.codeBytes, c.codeBytes);
  EXPECT_EQ(line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DecodeLine,
    ::testing::Values(
        // The run of two 0x33 overshoots the five-byte line by one: dropped.
        DecodeCase{
            "OvershootDropped", {0xC3, 0x11, 0x22, 0xC2, 0x33, 0x44}, 5, {0x11, 0x11, 0x11, 0x22, 0x33}, 5, true},
        DecodeCase{"LongRunCutAtLineEnd", {0xFF, 0x07, 0x08}, 3, {0x07, 0x07, 0x07}, 2, true},
        DecodeCase{"ExactFit", {0xC4, 0x09}, 4, {0x09, 0x09, 0x09, 0x09}, 2, true},
        DecodeCase{"LiteralsOnly", {0x01, 0x02, 0x03}, 2, {0x01, 0x02}, 2, true},
        // In picture data a run of count 0 takes its value byte and one
        // position of the line, and stores nothing: the line ends a code
        // sooner, the bytes after the run stay where they go, and the
        // line's last byte keeps what it held.
        DecodeCase{
            "CountZeroRunTakesAPosition", {0xC0, 0x55, 0x01, 0x02, 0x03, 0x04}, 4, {0x01, 0x02, 0x03, 0xEE}, 5, true},
        DecodeCase{"CountZeroRunAlone", {0xC0, 0x55, 0x11}, 1, {0xEE}, 2, true},
        DecodeCase{
            "CountZeroRunsBeforeARun", {0xC0, 0x55, 0xC0, 0x66, 0xC9, 0x07}, 4, {0x07, 0x07, 0xEE, 0xEE}, 6, true},
        DecodeCase{"NoCodes", {}, 2, {0xEE, 0xEE}, 0, false},
        DecodeCase{"CodesStopShort", {0x11}, 2, {0x11, 0xEE}, 1, false},
        DecodeCase{"RunWithoutValue", {0x11, 0xC3}, 4, {0x11, 0xEE, 0xEE, 0xEE}, 2, false}),
    test_cases::ByName());

// Lines decoded back to back: the surplus of an overshooting run never
// carries into the next line.
TEST(DecodeLine, NextLineStartsAfterTheOvershootingRun) {
  Bytes codes = {0xC4, 0x99, 0x01, 0x02};  // line 1: 0x99 x4 into 2 bytes; line 2: 01 02
  Bytes first(2), second(2);
  LineDecode a = decodeLine(codes, first);
  LineDecode b = decodeLine(std::span(codes).subspan(a.codeBytes), second);
  EXPECT_EQ(first, (Bytes{0x99, 0x99}));
  EXPECT_EQ(second, (Bytes{0x01, 0x02}));
  EXPECT_EQ(a.codeBytes + b.codeBytes, codes.size());
}

}  // namespace
}  // namespace showpic::format
