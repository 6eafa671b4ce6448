#include <gtest/gtest.h>

#include "fake_machine.h"
#include "pcsim/video/colour.h"

namespace pcsim::video {
namespace {

using testing::Rig;

constexpr uint16_t Graphics = 0xA000, ColourText = 0xB800;

struct EgaModeCase {
  uint8_t mode;
  int width, height;
};
class EgaModes : public ::testing::TestWithParam<EgaModeCase> {};

TEST_P(EgaModes, SetModeGivesTheNativeScreen) {
  Rig rig("ega");
  rig.setMode(GetParam().mode);
  const Image s = rig.card->render();
  EXPECT_EQ(s.width, GetParam().width);
  EXPECT_EQ(s.height, GetParam().height);
  EXPECT_EQ(rig.bios(0x0F00).al(), GetParam().mode);
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Ega, EgaModes,
                         ::testing::Values(EgaModeCase{0x03, 640, 350}, EgaModeCase{0x06, 640, 200},
                                           EgaModeCase{0x10, 640, 350}));

TEST(Ega, LaterBiosFunctionsReturnWithRegistersUnchanged) {
  Rig rig("ega");
  struct {
    uint16_t ax;
  } calls[] = {{0x1B00}, {0x1A00}, {0x1010}, {0x4F00}};
  for (const auto& c : calls) {
    const BiosRegs r = rig.bios(c.ax, 0, 0, 0, 0x0050, 0);
    EXPECT_EQ(r.ax, c.ax);
  }
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
  for (int i = 0; i < 64; ++i) EXPECT_EQ(rig.machine.memory[0x500 + i], 0);
  const BiosRegs info = rig.bios(0x1200, 0x0010);
  EXPECT_EQ(info.bl(), 0x03);  // 256 KB
  EXPECT_EQ(info.bh(), 0x00);  // colour display
}

TEST(Ega, ModesTheEgaLacksAreIgnored) {
  Rig rig("ega");
  rig.setMode(0x12);
  rig.setMode(0x13);
  EXPECT_EQ(rig.card->currentMode(), 0x03);
  EXPECT_TRUE(rig.machine.unsupportedCalls.empty());
}

TEST(Ega, RegistersAreWriteOnlyAndThereIsNoDac) {
  Rig rig("ega");
  rig.setMode(0x10);
  for (uint16_t port = 0x3C6; port <= 0x3C9; ++port) EXPECT_FALSE(rig.card->ownsPort(port)) << port;
  EXPECT_EQ(rig.in(0x3CC), 0xFF);  // the miscellaneous output cannot be read back
  rig.outIndexed(0x3C4, 0x02, 0x05);
  EXPECT_EQ(rig.in(0x3C5), 0xFF);
  rig.outIndexed(0x3CE, 0x08, 0x0F);
  EXPECT_EQ(rig.in(0x3CF), 0xFF);
  EXPECT_EQ(rig.in(0x3C1), 0xFF);
  rig.outIndexed(0x3D4, 0x0E, 0x12);
  EXPECT_EQ(rig.in(0x3D5), 0x12);  // cursor and start address registers do read back
  rig.outIndexed(0x3D4, 0x01, 0x4F);
  EXPECT_EQ(rig.in(0x3D5), 0xFF);
}

// Mode 10h on an enhanced colour display: an attribute value in rgbRGB
// shows each component at one of four levels.
struct EgaColourCase {
  uint8_t value;
  Rgb shown;
};
class EgaColours : public ::testing::TestWithParam<EgaColourCase> {};

TEST_P(EgaColours, AttributeValuesShowTheirRgbLevels) {
  Rig rig("ega");
  rig.setMode(0x10);
  rig.bios(0x1000, static_cast<uint16_t>(GetParam().value << 8 | 0x09));
  rig.outIndexed(0x3C4, 0x02, 0x09);
  rig.poke(Graphics, 80 * 349 + 79, 0x01);
  const Image s = rig.card->render();
  EXPECT_EQ(s.at(639, 349), GetParam().shown);
  EXPECT_EQ(s.at(638, 349), Rgb{});
}

INSTANTIATE_TEST_SUITE_P(
    Ega, EgaColours,
    ::testing::Values(EgaColourCase{0x00, {0x00, 0x00, 0x00}}, EgaColourCase{0x01, {0x00, 0x00, 0xAA}},
                      EgaColourCase{0x14, {0xAA, 0x55, 0x00}}, EgaColourCase{0x07, {0xAA, 0xAA, 0xAA}},
                      EgaColourCase{0x38, {0x55, 0x55, 0x55}}, EgaColourCase{0x3A, {0x55, 0xFF, 0x55}},
                      EgaColourCase{0x24, {0xFF, 0x00, 0x00}}, EgaColourCase{0x3F, {0xFF, 0xFF, 0xFF}}));

TEST(Ega, DefaultPaletteOfMode10) {
  Rig rig("ega");
  rig.setMode(0x10);
  // Pixels 0..15 of row 0 take colours 0..15 (write mode 2, one bit each).
  rig.outIndexed(0x3CE, 0x05, 0x02);
  for (uint8_t colour = 0; colour < 16; ++colour) {
    rig.outIndexed(0x3CE, 0x08, static_cast<uint8_t>(0x80 >> (colour % 8)));
    const uint16_t at = colour / 8;
    rig.peek(Graphics, at);
    rig.poke(Graphics, at, colour);
  }
  const Image s = rig.card->render();
  constexpr uint8_t Palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(s.at(x, 0), egaColour(Palette[x])) << x;
}

TEST(Ega, Mode6IsTheTwoColourCgaModeInWhite) {
  Rig rig("ega");
  rig.setMode(0x06);
  rig.poke(ColourText, 0x2000, 0x80);
  rig.poke(ColourText, 0x0050, 0x01);
  const Image s = rig.card->render();
  EXPECT_EQ(s.at(0, 1), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(s.at(7, 2), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(s.at(0, 0), Rgb{});
}

TEST(Ega, VideoMemoryAtA000OnlyInTheGraphicsModes) {
  Rig rig("ega");
  rig.setMode(0x03);
  rig.poke(Graphics, 0, 0x00);
  EXPECT_EQ(rig.peek(Graphics, 0), 0xFF);
  rig.setMode(0x10);
  for (uint16_t offset = 0; offset < 32; offset += 2) {
    const uint8_t v = (offset & 2) ? 0x00 : 0xFF;
    rig.poke(Graphics, offset, v);
    EXPECT_EQ(rig.peek(Graphics, offset), v);
  }
}

TEST(Ega, TextModeUsesFourteenLineCharacters) {
  Rig rig("ega");
  rig.poke(ColourText, 80 * 2 * 24, 0xDB);  // full block, row 24
  rig.poke(ColourText, 80 * 2 * 24 + 1, 0x0F);
  const Image s = rig.card->render();
  EXPECT_EQ(s.at(0, 24 * 14), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(s.at(7, 24 * 14 + 13), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(s.at(8, 24 * 14), Rgb{});
  EXPECT_EQ(s.at(0, 24 * 14 - 1), Rgb{});
}

// Mode 10h on the EGA: 365 lines of 744 dots at 16.257 MHz, picture on
// lines 0..349, vertical retrace from line 350 for 13 lines.
TEST(Ega, StatusBitsFollowTheBeamOverVirtualTime) {
  Rig rig("ega");
  rig.setMode(0x10);
  const double line = 744 / 16.257e6;
  struct {
    double lines;
    uint8_t bits;
  } samples[] = {{0.01, 0x00},  {200.5, 0x00}, {200.95, 0x01}, {349.5, 0x00},      {350.5, 0x09},
                 {362.5, 0x09}, {363.5, 0x01}, {365.01, 0x00}, {365 + 351.5, 0x09}};
  for (const auto& s : samples) {
    rig.machine.now = s.lines * line;
    EXPECT_EQ(rig.in(0x3DA) & 0x09, s.bits) << s.lines;
  }
}

}  // namespace
}  // namespace pcsim::video
