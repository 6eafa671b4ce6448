// Pure parts of the display set-up, compiled for the host: the EGA colour
// quantisation and the row-address tables of the modes without banks.
#include <gtest/gtest.h>

#include "colour/ega_colour.h"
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

}  // namespace
