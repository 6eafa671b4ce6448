// The register values by which the viewer selects each 64 KB bank of a
// Super VGA chip, read from its port writes, and the windows a VESA BIOS
// is moved to at each granularity and scan line length.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pcsim/video/card_in_between.h"
#include "pcsim/video/svga/vesa.h"
#include "port_log.h"
#include "test_cards.h"
#include "tests/case_names.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

Session showOn(const char* adapter, const char* tail = "") {
  RunOptions options;
  options.adapter = adapter;
  options.tail = tail;
  return runViewer(exeOf(makePicture(640, 480, 8, format::EncodingChoice::Raw, [](int x, int y) { return x + 3 * y; })),
                   options);
}

struct ChipCase {
  const char* adapter;
  unsigned indexPort;  // 0: a plain port, `index` unused
  unsigned index;
  std::vector<unsigned> bankValues;  // banks 0..4 in turn
};

void PrintTo(const ChipCase& c, std::ostream* os) { *os << c.adapter; }

class ChipBankRegister : public testing::TestWithParam<ChipCase> {};

TEST_P(ChipBankRegister, TakesEachBankInTheChipsForm) {
  const ChipCase& c = GetParam();
  const Session session = showOn(c.adapter);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  const std::vector<PortWrite> writes = portWrites(session.events);
  EXPECT_EQ(c.indexPort ? indexedWrites(writes, c.indexPort, c.index) : writesTo(writes, c.index), c.bankValues);
}

// Paradise: bank A register (Graphics Controller 09h) in 4 KB units.
// Trident: Sequencer 0Eh takes the bank with bit 1 inverted. Tseng: the
// segment select port 3CDh holds the bank for reads and writes. Oak:
// extended register 11h, the bank in both halves.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Chips, ChipBankRegister, testing::Values(
    ChipCase{"paradise", 0x3CE, 0x09, {0x00, 0x10, 0x20, 0x30, 0x40}},
    ChipCase{"trident", 0x3C4, 0x0E, {0x02, 0x03, 0x00, 0x01, 0x06}},
    ChipCase{"tseng", 0, 0x3CD, {0x00, 0x11, 0x22, 0x33, 0x44}},
    ChipCase{"oak", 0x3DE, 0x11, {0x00, 0x11, 0x22, 0x33, 0x44}}),
    test_cases::ByAdapter());
// clang-format on

// Every Paradise bank change first opens the extension registers (lock
// register 0Fh gets 05h); every Tseng one first sends the extension key.
TEST(ChipBankSequence, ParadiseUnlocksBeforeEachBank) {
  const Session session = showOn("paradise");
  ASSERT_TRUE(session.held) << session.result.message;
  const std::vector<PortWrite> writes = portWrites(session.events);
  std::vector<PortWrite> expected;
  for (unsigned bank = 0; bank < 5; ++bank)
    expected.insert(expected.end(), {{0x3CE, 0x0F}, {0x3CF, 0x05}, {0x3CE, 0x09}, {0x3CF, bank << 4}});
  std::vector<PortWrite> seen;
  for (size_t i = 0; i + 1 < writes.size(); ++i)
    if (writes[i].port == 0x3CE && (writes[i].value == 0x0F || writes[i].value == 0x09) &&
        writes[i + 1].port == 0x3CF) {
      seen.push_back(writes[i]);
      seen.push_back(writes[i + 1]);
      ++i;
    }
  EXPECT_EQ(seen, expected);
}

TEST(ChipBankSequence, TsengSendsTheKeyBeforeEachBank) {
  const Session session = showOn("tseng");
  ASSERT_TRUE(session.held) << session.result.message;
  const std::vector<PortWrite> writes = portWrites(session.events);
  std::vector<unsigned> banks;
  for (size_t i = 0; i < writes.size(); ++i) {
    if (writes[i].port != 0x3CD) continue;
    ASSERT_GE(i, 2u);
    EXPECT_EQ(writes[i - 2], (PortWrite{0x3BF, 0x03}));
    EXPECT_EQ(writes[i - 1], (PortWrite{0x3D8, 0xA0}));
    banks.push_back(writes[i].value);
  }
  EXPECT_EQ(banks, (std::vector<unsigned>{0x00, 0x11, 0x22, 0x33, 0x44}));
}

// Trident: each bank change sets the 64 KB memory map (Graphics
// Controller 06h, bit 2, the other bits kept), reads Sequencer 0Bh to
// reach the new-mode registers, then writes the bank to Sequencer 0Eh.
TEST(ChipBankSequence, TridentMapsTheWindowAndSwitchesToNewModeFirst) {
  const Session session = showOn("trident");
  ASSERT_TRUE(session.held) << session.result.message;
  const std::vector<PortWrite> writes = portWrites(session.events);
  std::vector<unsigned> banks;
  for (size_t i = 0; i < writes.size(); ++i) {
    if (!(writes[i] == PortWrite{0x3C4, 0x0E})) continue;
    ASSERT_GE(i, 4u);
    ASSERT_LT(i + 1, writes.size());
    EXPECT_EQ(writes[i - 4], (PortWrite{0x3CE, 0x06}));
    EXPECT_EQ(writes[i - 3], (PortWrite{0x3CE, 0x06}));
    EXPECT_EQ(writes[i - 2].port, 0x3CFu);
    EXPECT_NE(writes[i - 2].value & 0x04, 0u) << "the 64 KB map at A000h";
    EXPECT_EQ(writes[i - 1], (PortWrite{0x3C4, 0x0B}));
    EXPECT_EQ(writes[i + 1].port, 0x3C5u);
    banks.push_back(writes[i + 1].value);
  }
  EXPECT_EQ(banks, (std::vector<unsigned>{0x02, 0x03, 0x00, 0x01, 0x06}));
}

// ATI: extended register B2h holds the bank in bits 1..4; the other bits
// keep what the register held.
TEST(ChipBankSequence, AtiChangesOnlyTheBankBits) {
  const Session session = showOn("ati");
  ASSERT_TRUE(session.held) << session.result.message;
  const std::vector<PortWrite> writes = portWrites(session.events);
  // The extended port pair is the one that takes index B2h.
  unsigned port = 0;
  for (const PortWrite& w : writes)
    if (w.value == 0xB2 && w.port >= 0x1C0) port = w.port;
  ASSERT_NE(port, 0u) << session.events;
  const std::vector<unsigned> values = indexedWrites(writes, port, 0xB2);
  ASSERT_EQ(values.size(), 5u) << session.events;
  for (unsigned bank = 0; bank < values.size(); ++bank) {
    EXPECT_EQ((values[bank] >> 1) & 0x0F, bank) << "bank " << bank;
    EXPECT_EQ(values[bank] & 0xE1, values[0] & 0xE1) << "bank " << bank;
  }
}

// --- VESA windows -------------------------------------------------------------------

// The banks the card was set to, as it logs them ("bank <- 3").
std::vector<std::string> bankMoves(const std::string& events) {
  std::vector<std::string> banks;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("bank: ", 0) == 0) banks.push_back(line.substr(6));
  return banks;
}

struct VesaCase {
  const char* adapter;
  std::vector<std::string> banks;  // as the card reports each window move
};

void PrintTo(const VesaCase& c, std::ostream* os) { *os << c.adapter; }

class VesaWindow : public testing::TestWithParam<VesaCase> {};

TEST_P(VesaWindow, MovesByWholeBanks) {
  const VesaCase& c = GetParam();
  const Session session = showOn(c.adapter);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(bankMoves(session.events), c.banks);
}

// 1024 bytes a scan line: 480 rows take banks 0..7, a new one every 64
// rows, the row that starts at FC00h being the last of its bank.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Variants, VesaWindow, testing::Values(
    VesaCase{"vesa-gran4k", {"bank <- 0", "bank <- 1", "bank <- 2", "bank <- 3", "bank <- 4"}},
    VesaCase{"vesa-nowinfunc", {"bank <- 0", "bank <- 1", "bank <- 2", "bank <- 3", "bank <- 4"}},
    VesaCase{"vesa-pitch1024", {"bank <- 0", "bank <- 1", "bank <- 2", "bank <- 3", "bank <- 4", "bank <- 5",
                                "bank <- 6", "bank <- 7"}}),
    test_cases::ByAdapter());
// clang-format on

// --- Rows that end at or near a bank's end -------------------------------------------

struct EdgeCase {
  const char* name;
  const char* adapter;
  int width;
  format::EncodingChoice encoding;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class BankEdge : public testing::TestWithParam<EdgeCase> {};

// Row 102 starts at FF00h, 256 bytes before the end of bank 0: a row of
// 255 bytes stops short of it, one of 256 ends on its last byte (and
// selects bank 1 after it), one of 257 goes on in bank 1. A picture whose
// rows are each one colour has runs of 63 that straddle the bank end.
TEST_P(BankEdge, ShowsTheRowWholeAndSelectsEachBankOnce) {
  const EdgeCase& c = GetParam();
  const Picture picture = makePicture(c.width, 480, 8, c.encoding, [](int x, int y) { return y + (x >= 250 ? 1 : 0); });
  RunOptions options;
  options.adapter = c.adapter;
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, Colours::Dac), "");
  EXPECT_EQ(bankMoves(session.events),
            (std::vector<std::string>{"bank <- 0", "bank <- 1", "bank <- 2", "bank <- 3", "bank <- 4"}))
      << session.events;
}

constexpr auto RawRows = format::EncodingChoice::Raw;
constexpr auto RunRows = format::EncodingChoice::RunLength;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, BankEdge, testing::Values(
    EdgeCase{"ShortOfTheEndRaw", "paradise", 255, RawRows},
    EdgeCase{"OnTheLastByteRaw", "tseng", 256, RawRows},
    EdgeCase{"OnTheLastByteRunLength", "oak", 256, RunRows},
    EdgeCase{"OneByteIntoTheNextBankRaw", "trident", 257, RawRows},
    EdgeCase{"OneByteIntoTheNextBankRunLength", "ati", 257, RunRows},
    EdgeCase{"RunsStraddleTheEnd", "vesa", 640, RunRows},
    EdgeCase{"RunsStraddleTheEndSmallWindows", "vesa-gran4k", 640, RunRows}),
    test_cases::ByName());
// clang-format on

// The window position the viewer asks a VESA BIOS for is the bank in units
// of the window granularity: bank << shift, where the window size over
// the granularity is 2 to the shift. A quotient that is no power of two
// gives no shift, and so does a BIOS that reports a granularity of 0,
// which is never divided by. The BIOS here has no window function, so
// every move goes through INT 10h, where the test card sees it.
class WindowMoves final : public pcsim::CardInBetween {
 public:
  WindowMoves(uint16_t granularityKb, std::vector<unsigned>& positions)
      : CardInBetween(std::make_unique<pcsim::video::svga::VesaCard>(
            "vesa", pcsim::video::svga::VesaVariant{.granularityKb = granularityKb, .windowFunction = false})),
        positions_(positions) {}
  void videoBios(pcsim::BiosRegs& regs) override {
    if (regs.ax == 0x4F05 && regs.bx == 0) positions_.push_back(regs.dx);
    CardInBetween::videoBios(regs);
  }

 private:
  std::vector<unsigned>& positions_;
};

struct GranularityCase {
  const char* name;
  uint16_t granularityKb;
  std::vector<unsigned> positions;  // for banks 0..4
};

void PrintTo(const GranularityCase& c, std::ostream* os) { *os << c.name; }

class VesaGranularity : public testing::TestWithParam<GranularityCase> {};

TEST_P(VesaGranularity, CountsTheWindowInGranules) {
  const GranularityCase& c = GetParam();
  std::vector<unsigned> positions;
  RunOptions options;
  options.makeCard = [&] { return std::make_unique<WindowMoves>(c.granularityKb, positions); };
  const Session session =
      runViewer(exeOf(makePicture(640, 480, 8, format::EncodingChoice::Raw, [](int x, int y) { return x + 3 * y; })),
                options);
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message << "\n" << session.events;
  EXPECT_TRUE(session.held);
  EXPECT_EQ(positions, c.positions);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Granularities, VesaGranularity, testing::Values(
    GranularityCase{"Whole64K", 64, {0, 1, 2, 3, 4}},
    GranularityCase{"Halves", 32, {0, 2, 4, 6, 8}},
    GranularityCase{"Quarters", 16, {0, 4, 8, 12, 16}},
    GranularityCase{"FourKilobytes", 4, {0, 16, 32, 48, 64}},
    GranularityCase{"OneKilobyte", 1, {0, 64, 128, 192, 256}},
    GranularityCase{"NoPowerOfTwo", 48, {0, 1, 2, 3, 4}},
    GranularityCase{"ZeroIsNeverDividedBy", 0, {0, 1, 2, 3, 4}}),
    test_cases::ByName());
// clang-format on

}  // namespace
}  // namespace viewer_test
