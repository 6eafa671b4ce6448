#include "make/colour.h"
#include "make/dac.h"

#include <gtest/gtest.h>

#include "make/error.h"

namespace showpic::make {
namespace {

TEST(ParseColour, ReadsHexAndNames) {
  const std::pair<const char*, Rgb> cases[] = {
      {"#102030", {0x10, 0x20, 0x30}}, {"A0b0C0", {0xA0, 0xB0, 0xC0}}, {"#fff", {0xFF, 0xFF, 0xFF}},
      {"#1a2", {0x11, 0xAA, 0x22}},    {"black", {0, 0, 0}},           {"White", {255, 255, 255}},
      {"grey", {128, 128, 128}},       {"gray", {128, 128, 128}},      {"blue", {0, 0, 255}},
  };
  for (const auto& [text, colour] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseColour(text), colour);
  }
  for (const char* bad : {"", "#", "#12345", "#1234567", "#ggg", "purple", "12 34 56"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parseColour(bad), Error);
  }
}

TEST(Dac, ShowsTheTopSixBitsSpreadOverTheRange) {
  const std::pair<int, int> cases[] = {{0xFF, 0xFF}, {0xFC, 0xFF}, {0xAA, 0xAA}, {0x55, 0x55}, {0x03, 0x00},
                                       {0x04, 0x04}, {0x84, 0x86}, {0x80, 0x82}, {0x00, 0x00}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(dacShown(static_cast<std::uint8_t>(stored)), shown);
  }
  // What is shown, stored again, shows the same: palettes can hold it.
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t shown = dacShown(static_cast<std::uint8_t>(c));
    EXPECT_EQ(dacShown(shown), shown);
    EXPECT_EQ(shown >> 2, c >> 2);
  }
}

TEST(Ega, ThresholdsPickTheLevels) {
  const std::pair<int, int> cases[] = {{0x00, 0}, {0x33, 0}, {0x34, 1}, {0x55, 1}, {0x77, 1},
                                       {0x78, 2}, {0xAA, 2}, {0xBB, 2}, {0xBC, 3}, {0xFF, 3}};
  for (const auto& [component, level] : cases) {
    SCOPED_TRACE(component);
    EXPECT_EQ(egaLevelOf(static_cast<std::uint8_t>(component)), level);
  }
  for (int n = 0; n < EgaColourCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(egaShown(egaColour(n)), egaColour(n));
    for (int m = 0; m < n; ++m) EXPECT_NE(egaColour(m), egaColour(n));
  }
  EXPECT_EQ(egaColour(0x3F), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(egaColour(0x24), (Rgb{0xAA, 0x55, 0x00}));
}

}  // namespace
}  // namespace showpic::make
