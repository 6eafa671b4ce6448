#include <gtest/gtest.h>

#include "pcsim/video/colour.h"
#include "pcsim/video/font.h"

namespace pcsim::video {
namespace {

TEST(Colour, SixBitDacValuesWidenToTheFullRange) {
  struct {
    uint8_t six, eight;
  } cases[] = {{0, 0}, {0x3F, 0xFF}, {0x2A, 0xAA}, {0x15, 0x55}, {33, 134}, {0x40, 0x00}};
  for (const auto& c : cases) EXPECT_EQ(expandSixBits(c.six), c.eight) << int(c.six);
}

TEST(Colour, EgaValuesMixPrimaryAndSecondaryLevels) {
  struct {
    uint8_t value;
    Rgb rgb;
  } cases[] = {{0x00, {0, 0, 0}},          {0x01, {0, 0, 0xAA}},       {0x08, {0, 0, 0x55}},
               {0x09, {0, 0, 0xFF}},       {0x14, {0xAA, 0x55, 0}},    {0x3F, {0xFF, 0xFF, 0xFF}},
               {0x38, {0x55, 0x55, 0x55}}, {0x07, {0xAA, 0xAA, 0xAA}}, {0x7F, {0xFF, 0xFF, 0xFF}}};
  for (const auto& c : cases) EXPECT_EQ(egaColour(c.value), c.rgb) << int(c.value);
  const auto dac = egaCompatibleDac();
  for (uint8_t n = 0; n < 64; ++n) EXPECT_EQ(fromDac(dac[n].red, dac[n].green, dac[n].blue), egaColour(n));
}

TEST(Colour, CgaColoursShowBrownAndBrightVariants) {
  struct {
    uint8_t irgb;
    Rgb rgb;
  } cases[] = {{0x00, {0, 0, 0}},          {0x01, {0, 0, 0xAA}},       {0x06, {0xAA, 0x55, 0}},
               {0x07, {0xAA, 0xAA, 0xAA}}, {0x08, {0x55, 0x55, 0x55}}, {0x0E, {0xFF, 0xFF, 0x55}},
               {0x0F, {0xFF, 0xFF, 0xFF}}};
  for (const auto& c : cases) EXPECT_EQ(cgaColour(c.irgb), c.rgb) << int(c.irgb);
  // The 200-line DAC layout takes intensity from bit 4 and ignores bits 3 and 5.
  const auto dac = cgaCompatibleDac();
  EXPECT_EQ(dac[0x17], (DacEntry{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(dac[0x0F], dac[0x07]);
  EXPECT_EQ(dac[0x26], dac[0x06]);
}

TEST(Colour, DefaultPaletteOfMode13) {
  const auto dac = defaultDac256();
  struct {
    int index;
    DacEntry e;
  } cases[] = {{1, {0, 0, 0x2A}},         {6, {0x2A, 0x15, 0}},     {15, {0x3F, 0x3F, 0x3F}}, {16, {0, 0, 0}},
               {17, {5, 5, 5}},           {31, {0x3F, 0x3F, 0x3F}}, {32, {0, 0, 0x3F}},       {36, {0x3F, 0, 0x3F}},
               {40, {0x3F, 0, 0}},        {44, {0x3F, 0x3F, 0}},    {48, {0, 0x3F, 0}},       {52, {0, 0x3F, 0x3F}},
               {55, {0, 0x10, 0x3F}},     {56, {0x1F, 0x1F, 0x3F}}, {104, {0, 0, 0x1C}},      {176, {0, 0, 0x10}},
               {247, {0x0B, 0x0C, 0x10}}, {248, {0, 0, 0}},         {255, {0, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(dac[c.index], c.e) << c.index;
}

TEST(Font, GlyphsAreDrawnForTextAndLineCharacters) {
  for (int height : {8, 14, 16}) {
    const Font& f = builtinFont(height);
    EXPECT_EQ(f.height, height);
    auto dots = [&](uint8_t c) {
      int n = 0;
      for (int y = 0; y < height; ++y) n += __builtin_popcount(f.row(c, y));
      return n;
    };
    EXPECT_EQ(dots(' '), 0) << height;
    for (int c = '!'; c <= '~'; ++c) EXPECT_GT(dots(static_cast<uint8_t>(c)), 0) << height << " " << c;
    EXPECT_EQ(dots(0xDB), 8 * height);
    // Line characters touch the edges they lead to, so that they join.
    EXPECT_EQ(f.row(0xC4, height / 2), 0xFF) << height;
    EXPECT_NE(f.row(0xB3, 0), 0) << height;
    EXPECT_NE(f.row(0xB3, height - 1), 0) << height;
    EXPECT_EQ(f.row(0xDA, 0), 0) << height;
    // Glyphs differ from one another.
    for (int a = '!'; a <= '~'; ++a)
      for (int b = a + 1; b <= '~'; ++b) {
        bool same = true;
        for (int y = 0; y < height; ++y)
          same = same && f.row(static_cast<uint8_t>(a), y) == f.row(static_cast<uint8_t>(b), y);
        EXPECT_FALSE(same) << height << ": '" << char(a) << "' and '" << char(b) << "'";
      }
  }
}

}  // namespace
}  // namespace pcsim::video
