// Pure parts of the display set-up, compiled for the host: the EGA colour
// quantisation and the row-address tables of the modes without banks.
#include <gtest/gtest.h>

#include "colour/ega_colour.h"
#include "display/banked_rows.h"
#include "display/row_table.h"
#include "viewer/state.h"

namespace viewer {
ViewerState viewerState;  // the record the viewer code under test writes
}

namespace {

struct EgaCase {
  viewer::PaletteEntry entry;
  unsigned egaColour;
};

class EgaColour : public testing::TestWithParam<EgaCase> {};

TEST_P(EgaColour, QuantisesEachComponentByRange) {
  EXPECT_EQ(viewer::egaColourFromRgb(GetParam().entry), GetParam().egaColour);
}

// The 16 standard colours, then the range edges of each component.
INSTANTIATE_TEST_SUITE_P(StandardColours, EgaColour,
                         testing::Values(EgaCase{{0x00, 0x00, 0x00}, 0x00}, EgaCase{{0x00, 0x00, 0xAA}, 0x01},
                                         EgaCase{{0x00, 0xAA, 0x00}, 0x02}, EgaCase{{0x00, 0xAA, 0xAA}, 0x03},
                                         EgaCase{{0xAA, 0x00, 0x00}, 0x04}, EgaCase{{0xAA, 0x00, 0xAA}, 0x05},
                                         EgaCase{{0xAA, 0x55, 0x00}, 0x14}, EgaCase{{0xAA, 0xAA, 0xAA}, 0x07},
                                         EgaCase{{0x55, 0x55, 0x55}, 0x38}, EgaCase{{0x55, 0x55, 0xFF}, 0x39},
                                         EgaCase{{0x55, 0xFF, 0x55}, 0x3A}, EgaCase{{0x55, 0xFF, 0xFF}, 0x3B},
                                         EgaCase{{0xFF, 0x55, 0x55}, 0x3C}, EgaCase{{0xFF, 0x55, 0xFF}, 0x3D},
                                         EgaCase{{0xFF, 0xFF, 0x55}, 0x3E}, EgaCase{{0xFF, 0xFF, 0xFF}, 0x3F}));

INSTANTIATE_TEST_SUITE_P(RangeEdges, EgaColour,
                         testing::Values(EgaCase{{0x33, 0x33, 0x33}, 0x00}, EgaCase{{0x34, 0x00, 0x00}, 0x20},
                                         EgaCase{{0x00, 0x77, 0x00}, 0x10}, EgaCase{{0x00, 0x00, 0x78}, 0x01},
                                         EgaCase{{0xBB, 0x00, 0x00}, 0x04}, EgaCase{{0x00, 0xBC, 0x00}, 0x12},
                                         EgaCase{{0x00, 0x00, 0xBC}, 0x09}, EgaCase{{0x34, 0x78, 0xBC}, 0x2B}));

struct RowCase {
  const char* mode;
  uint16_t rows, bytesPerLine;
  uint8_t interleaveShift;
  std::vector<std::pair<uint16_t, uint16_t>> rowOffsets;  // row, offset
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.mode; }

class RowOffsets : public testing::TestWithParam<RowCase> {};

TEST_P(RowOffsets, PlaceEachRow) {
  const RowCase& c = GetParam();
  viewer::viewerState = {};
  // Entries beyond the mode's rows keep what they held.
  viewer::viewerState.rowTable.offsets[c.rows] = 0xBEEF;
  viewer::buildRowOffsets(c.rows, c.bytesPerLine, c.interleaveShift);
  for (auto [row, offset] : c.rowOffsets) EXPECT_EQ(viewer::viewerState.rowTable.offsets[row], offset) << "row " << row;
  EXPECT_EQ(viewer::viewerState.rowTable.offsets[c.rows], 0xBEEF);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RowOffsets,
    testing::Values(RowCase{"CGA", 200, 80, 1, {{0, 0x0000}, {1, 0x2000}, {2, 0x0050}, {3, 0x2050}, {199, 0x3EF0}}},
                    RowCase{"Hercules",
                            348,
                            90,
                            2,
                            {{0, 0x0000}, {1, 0x2000}, {2, 0x4000}, {3, 0x6000}, {4, 0x005A}, {347, 0x7E3C}}},
                    RowCase{"EGA", 350, 80, 0, {{0, 0}, {1, 80}, {349, 0x6D10}}},
                    RowCase{"VGA 16 colours", 480, 80, 0, {{0, 0}, {1, 80}, {479, 0x95B0}}},
                    RowCase{"VGA 256 colours", 200, 320, 0, {{0, 0}, {1, 320}, {199, 0xF8C0}}}));

struct BankedRow {
  uint16_t row, offset;
  uint8_t bank;
  bool crosses;
};

struct BankedCase {
  const char* layout;
  uint16_t rows, bytesPerRow;
  std::vector<BankedRow> expected;
  std::vector<uint16_t> flaggedRows;  // every row that may cross its bank's end
};

void PrintTo(const BankedCase& c, std::ostream* os) { *os << c.layout; }

class BankedRows : public testing::TestWithParam<BankedCase> {};

TEST_P(BankedRows, SplitEachRowIntoBankAndOffset) {
  const BankedCase& c = GetParam();
  viewer::viewerState = {};
  viewer::buildBankedRowTable(c.rows, c.bytesPerRow);
  const auto& table = viewer::viewerState.rowTable.banked;
  for (const BankedRow& e : c.expected) {
    EXPECT_EQ(table[e.row].offset, e.offset) << "row " << e.row;
    EXPECT_EQ(table[e.row].bank, e.bank) << "row " << e.row;
    EXPECT_EQ(table[e.row].crossesBank != 0, e.crosses) << "row " << e.row;
  }
  std::vector<uint16_t> flagged;
  for (uint16_t row = 0; row < c.rows; ++row)
    if (table[row].crossesBank) flagged.push_back(row);
  EXPECT_EQ(flagged, c.flaggedRows);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BankedRows,
    testing::Values(BankedCase{"640 bytes a row",
                               480,
                               640,
                               {{0, 0x0000, 0, false},
                                {101, 0xFC80, 0, false},
                                {102, 0xFF00, 0, true},
                                {103, 0x0180, 1, false},
                                {479, 0xAD80, 4, false}},
                               {102, 204, 307, 409}},
                    BankedCase{"1024 bytes a row",
                               480,
                               1024,
                               {{63, 0xFC00, 0, true}, {64, 0x0000, 1, false}, {479, 0x7C00, 7, false}},
                               {63, 127, 191, 255, 319, 383, 447}}));

struct ShiftCase {
  uint16_t winSize, winGranularity, shift;
};

class GranularityShift : public testing::TestWithParam<ShiftCase> {};

TEST_P(GranularityShift, CountsBanksInWindowUnits) {
  EXPECT_EQ(viewer::computeGranularityShift(GetParam().winSize, GetParam().winGranularity), GetParam().shift);
}

INSTANTIATE_TEST_SUITE_P(Windows, GranularityShift,
                         testing::Values(ShiftCase{64, 64, 0}, ShiftCase{64, 32, 1}, ShiftCase{64, 16, 2},
                                         ShiftCase{64, 8, 3}, ShiftCase{64, 4, 4}, ShiftCase{64, 2, 5},
                                         ShiftCase{64, 1, 6}, ShiftCase{48, 16, 0}, ShiftCase{128, 1, 0},
                                         ShiftCase{64, 0, 0}, ShiftCase{0, 0, 0}));

}  // namespace
