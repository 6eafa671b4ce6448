// The colours the viewer gives the adapter: EGA colour values quantised
// from the palette, the DAC values of the 256-colour mode, and what every
// step of a fade puts into the DAC, read from the port writes of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pcsim/video/colour.h"
#include "port_log.h"
#include "tests/case_names.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

// --- EGA colour values ------------------------------------------------------------

struct EgaEntry {
  uint8_t r, g, b;
  uint8_t egaValue;  // rgbRGB
};

struct EgaCase {
  const char* name;
  std::array<EgaEntry, 16> entries;
};

void PrintTo(const EgaCase& c, std::ostream* os) { *os << c.name; }

class EgaColours : public testing::TestWithParam<EgaCase> {};

// Sixteen stripes, one per palette entry, on an EGA: each shows the EGA
// colour its entry quantises to.
TEST_P(EgaColours, AreQuantisedFromThePalette) {
  const EgaCase& c = GetParam();
  Picture picture = makePicture(640, 350, 4, format::EncodingChoice::RunLength, [](int x, int) { return x / 40; });
  for (size_t i = 0; i < c.entries.size(); ++i) picture.palette[i] = {c.entries[i].r, c.entries[i].g, c.entries[i].b};
  RunOptions options;
  options.adapter = "ega";
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(firstDifference(session.heldScreen,
                            [&](int x, int) {
                              return pcsim::video::egaColour(c.entries[static_cast<size_t>(x / 40)].egaValue);
                            }),
            "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Palettes, EgaColours, testing::Values(
    EgaCase{"StandardColours", {{
        {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA, 0x01}, {0x00, 0xAA, 0x00, 0x02}, {0x00, 0xAA, 0xAA, 0x03},
        {0xAA, 0x00, 0x00, 0x04}, {0xAA, 0x00, 0xAA, 0x05}, {0xAA, 0x55, 0x00, 0x14}, {0xAA, 0xAA, 0xAA, 0x07},
        {0x55, 0x55, 0x55, 0x38}, {0x55, 0x55, 0xFF, 0x39}, {0x55, 0xFF, 0x55, 0x3A}, {0x55, 0xFF, 0xFF, 0x3B},
        {0xFF, 0x55, 0x55, 0x3C}, {0xFF, 0x55, 0xFF, 0x3D}, {0xFF, 0xFF, 0x55, 0x3E}, {0xFF, 0xFF, 0xFF, 0x3F}}}},
    // Each range boundary, on each component.
    EgaCase{"RangeBoundaries", {{
        {0x33, 0x33, 0x33, 0x00}, {0x34, 0x00, 0x00, 0x20}, {0x00, 0x34, 0x00, 0x10}, {0x00, 0x00, 0x34, 0x08},
        {0x77, 0x77, 0x77, 0x38}, {0x78, 0x00, 0x00, 0x04}, {0x00, 0x78, 0x00, 0x02}, {0x00, 0x00, 0x78, 0x01},
        {0xBB, 0xBB, 0xBB, 0x07}, {0xBC, 0x00, 0x00, 0x24}, {0x00, 0xBC, 0x00, 0x12}, {0x00, 0x00, 0xBC, 0x09},
        {0x33, 0x34, 0x77, 0x18}, {0x78, 0xBB, 0xBC, 0x0F}, {0xBC, 0x33, 0x78, 0x25}, {0x34, 0x78, 0xBC, 0x2B}}}}),
    test_cases::ByName());
// clang-format on

// --- Port writes to the DAC ----------------------------------------------------

constexpr unsigned PelMask = 0x3C6, DacWriteIndex = 0x3C8, DacData = 0x3C9;

// One load of DAC registers by ports: each begins with the PEL mask write
// and gives each register its index, then red, green and blue.
struct DacLoad {
  unsigned pelMask = 0;
  std::vector<unsigned> indices;
  std::vector<pcsim::video::DacEntry> entries;
  bool wellFormed = true;  // index, then exactly three components, every time
};

std::vector<DacLoad> dacLoads(const std::vector<PortWrite>& writes) {
  std::vector<DacLoad> loads;
  int components = 3;
  for (const PortWrite& w : writes) {
    if (w.port == PelMask) {
      if (!loads.empty() && components != 3) loads.back().wellFormed = false;
      loads.emplace_back().pelMask = w.value;
      components = 3;
    } else if (loads.empty()) {
      continue;
    } else if (w.port == DacWriteIndex) {
      if (components != 3) loads.back().wellFormed = false;
      loads.back().indices.push_back(w.value);
      loads.back().entries.emplace_back();
      components = 0;
    } else if (w.port == DacData) {
      if (components >= 3) {
        loads.back().wellFormed = false;
        continue;
      }
      pcsim::video::DacEntry& e = loads.back().entries.back();
      (components == 0 ? e.red : components == 1 ? e.green : e.blue) = static_cast<uint8_t>(w.value);
      ++components;
    }
  }
  if (!loads.empty() && components != 3) loads.back().wellFormed = false;
  return loads;
}

std::vector<unsigned> firstIndices(unsigned n) {
  std::vector<unsigned> indices(n);
  for (unsigned i = 0; i < n; ++i) indices[i] = i;
  return indices;
}

// A 256-colour picture loads all 256 registers, each component shifted
// right by two, whatever values the picture uses.
TEST(DacValues, AreTheComponentsShiftedRightByTwo) {
  Picture picture = makePicture(8, 2, 8, format::EncodingChoice::Raw, [](int x, int) { return x; });
  const std::array<uint8_t, 8> components = {0xFF, 0xAA, 0x55, 0x03, 0x04, 0x00, 0xFC, 0x80};
  for (size_t i = 0; i < 256; ++i)
    picture.palette[i] = {components[i % 8], components[(i + 3) % 8], components[(i + 5) % 8]};
  const Session session = runViewer(exeOf(picture), RunOptions{});
  ASSERT_TRUE(session.held) << session.result.message;
  const std::vector<DacLoad> loads = dacLoads(portWrites(session.events));
  ASSERT_EQ(loads.size(), 1u) << session.events;
  EXPECT_EQ(loads[0].pelMask, 0xFFu);
  EXPECT_TRUE(loads[0].wellFormed);
  ASSERT_EQ(loads[0].indices, firstIndices(256));
  for (size_t i = 0; i < 256; ++i)
    EXPECT_EQ(loads[0].entries[i], (pcsim::video::DacEntry{static_cast<uint8_t>(picture.palette[i].r >> 2),
                                                           static_cast<uint8_t>(picture.palette[i].g >> 2),
                                                           static_cast<uint8_t>(picture.palette[i].b >> 2)}))
        << "entry " << i;
  EXPECT_EQ(loads[0].entries[0], (pcsim::video::DacEntry{0x3F, 0x00, 0x00}));  // 0xFF, 0x03, 0x00
  EXPECT_EQ(loads[0].entries[1], (pcsim::video::DacEntry{0x2A, 0x01, 0x3F}));  // 0xAA, 0x04, 0xFC
  EXPECT_EQ(loads[0].entries[2], (pcsim::video::DacEntry{0x15, 0x00, 0x20}));  // 0x55, 0x00, 0x80
  EXPECT_EQ(loads[0].entries[3], (pcsim::video::DacEntry{0x00, 0x3F, 0x3F}));  // 0x03, 0xFC, 0xFF
}

// --- Fades, step by step ---------------------------------------------------------

// Components that show where a fade turns them on and off.
constexpr std::array<uint8_t, 8> FadeComponents = {0, 3, 4, 5, 100, 128, 254, 255};

format::Palette fadePalette() {
  format::Palette palette{};
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = {FadeComponents[i % 8], FadeComponents[(i + 3) % 8], FadeComponents[(i + 6) % 8]};
  return palette;
}

// What step k (1..256) of a fade shows for component p: p less the
// darkening of that step, at least 0, as a 6-bit DAC value.
uint8_t stepValue(uint8_t p, bool in, int k) {
  const int darkening = in ? 256 - k : k - 1;
  return static_cast<uint8_t>(std::max(0, p - darkening) >> 2);
}

struct FadeCase {
  int bitsPerPixel;
  unsigned registersPerStep;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.bitsPerPixel << " bits"; }

class FadeSteps : public testing::TestWithParam<FadeCase> {};

TEST_P(FadeSteps, SubtractTheSameAmountFromEveryComponent) {
  const FadeCase& c = GetParam();
  constexpr int Steps = 256;
  Picture picture =
      makePicture(32, 4, c.bitsPerPixel, format::EncodingChoice::RunLength, [](int x, int y) { return x + y; });
  picture.palette = fadePalette();
  RunOptions options;
  options.tail = " /FAD /DIS";
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message;
  std::vector<DacLoad> loads = dacLoads(portWrites(session.events));
  // The 256-colour mode loads the black working palette when it is set;
  // the 16-colour modes set their colours through the BIOS.
  if (c.bitsPerPixel == 8) {
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.front().indices, firstIndices(256));
    for (const pcsim::video::DacEntry& e : loads.front().entries) ASSERT_EQ(e, pcsim::video::DacEntry{});
    loads.erase(loads.begin());
  } else {
    ASSERT_EQ(loads.size(), 2u * Steps) << "two fades of 256 steps each";
  }
  // The event log keeps a bounded number of port writes; a 256-colour fade
  // is checked as far as it goes.
  for (size_t s = 0; s < loads.size(); ++s) {
    const bool in = s < Steps;
    const int k = static_cast<int>(s % Steps) + 1;
    const DacLoad& load = loads[s];
    if (s + 1 == loads.size() && !load.wellFormed) break;  // cut off by the log
    ASSERT_EQ(load.pelMask, 0xFFu) << (in ? "in" : "out") << " step " << k;
    ASSERT_TRUE(load.wellFormed) << (in ? "in" : "out") << " step " << k;
    if (s + 1 < loads.size() || c.bitsPerPixel != 8) {
      ASSERT_EQ(load.indices, firstIndices(c.registersPerStep)) << (in ? "in" : "out") << " step " << k;
    }
    for (size_t i = 0; i < load.entries.size(); ++i) {
      const format::Rgb& p = picture.palette[i];
      const pcsim::video::DacEntry want{stepValue(p.r, in, k), stepValue(p.g, in, k), stepValue(p.b, in, k)};
      ASSERT_EQ(load.entries[i], want) << (in ? "in" : "out") << " step " << k << ", register " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, FadeSteps,
                         testing::Values(FadeCase{2, 4}, FadeCase{3, 8}, FadeCase{4, 16}, FadeCase{8, 256}),
                         [](const testing::TestParamInfo<FadeCase>& testCase) {
                           return std::to_string(testCase.param.bitsPerPixel) + "Bits";
                         });

// Where a single component turns on in the fade-in and off in the
// fade-out, read from the DAC loads of a 4-bit picture.
struct TurnCase {
  uint8_t component;
  int firstLitIn;  // first step of the fade-in with a non-zero DAC value; 0: never
  int lastLitOut;  // last step of the fade-out with one; 0: never
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << "component " << int(c.component); }

class FadeTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(FadeTurn, ComesAtTheStepOfItsValue) {
  const TurnCase& c = GetParam();
  Picture picture = makePicture(16, 2, 4, format::EncodingChoice::Raw, [](int x, int) { return x; });
  picture.palette = {};
  picture.palette[7] = {c.component, 0, 0};
  RunOptions options;
  options.tail = " /FAD /W00";
  options.keyAfterHold = "";
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  const std::vector<DacLoad> loads = dacLoads(portWrites(session.events));
  ASSERT_EQ(loads.size(), 512u);
  int firstLitIn = 0, lastLitOut = 0;
  for (int k = 1; k <= 256; ++k) {
    if (!firstLitIn && loads[static_cast<size_t>(k - 1)].entries[7].red) firstLitIn = k;
    if (loads[static_cast<size_t>(255 + k)].entries[7].red) lastLitOut = k;
  }
  EXPECT_EQ(firstLitIn, c.firstLitIn);
  EXPECT_EQ(lastLitOut, c.lastLitOut);
  if (c.firstLitIn) {
    EXPECT_EQ(loads[static_cast<size_t>(c.firstLitIn - 1)].entries[7].red, 1);
  }
  EXPECT_EQ(loads[255].entries[7].red, c.component >> 2);  // the last step in: the exact colour
  EXPECT_EQ(loads[256].entries[7].red, c.component >> 2);  // the first step out: the exact colour
}

INSTANTIATE_TEST_SUITE_P(Components, FadeTurn,
                         testing::Values(TurnCase{255, 5, 252}, TurnCase{128, 132, 125}, TurnCase{5, 255, 2},
                                         TurnCase{4, 256, 1}, TurnCase{3, 0, 0}, TurnCase{0, 0, 0}),
                         [](const testing::TestParamInfo<TurnCase>& testCase) {
                           return "Component" + std::to_string(testCase.param.component);
                         });

}  // namespace
}  // namespace viewer_test
