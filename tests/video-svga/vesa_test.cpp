// The VESA BIOS extension 1.2 of the vesa cards: the controller and mode
// information blocks field by field, setting and reading the mode, the
// window position in granularity units, and the window function, which
// must do exactly what function 4F05h does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcsim/video/svga/vesa.h"
#include "tests/video-svga/chips.h"

namespace pcsim::video::svga::testing {
namespace {

constexpr uint16_t BufferSegment = 0x2000;
constexpr uint32_t Buffer = 0x20000;

uint16_t word(const Rig& rig, uint32_t linear) {
  return static_cast<uint16_t>(rig.machine.memory[linear] | (rig.machine.memory[linear + 1] << 8));
}

// A fake machine that keeps the far-call traps a card installs, so a test
// can make the far call.
struct TrapMachine : video::testing::FakeMachine {
  struct Trap {
    uint32_t linear;
    void (*routine)(void*, BiosRegs&);
    void* self;
  };
  std::vector<Trap> traps;
  void addFarCallTrap(uint32_t linear, void (*routine)(void*, BiosRegs&), void* self) override {
    traps.push_back({linear, routine, self});
  }
  // Calls the far address as the CPU would; false when nothing is there.
  bool farCall(uint16_t segment, uint16_t offset, BiosRegs& r) {
    for (const Trap& t : traps)
      if (t.linear == (static_cast<uint32_t>(segment) << 4) + offset) {
        t.routine(t.self, r);
        return true;
      }
    return false;
  }
};

struct Variant {
  const char* card;
  uint16_t granularityKb;
  bool windowFunction;
  uint16_t bytesPerScanLine;
  bool has101;
  unsigned reportedLines = 480;  // YResolution of 101h
};
const Variant Variants[] = {
    {"vesa", 64, true, 640, true},
    {"vesa-gran4k", 4, true, 640, true},
    {"vesa-nowinfunc", 64, false, 640, true},
    {"vesa-pitch1024", 64, true, 1024, true},
    {"vesa-no101", 64, true, 640, false},
    {"vesa-lines400", 64, true, 640, true, 400},
};

class Vbe : public ::testing::TestWithParam<Variant> {};

std::vector<uint16_t> modeList(const Rig& rig) {
  const uint32_t list = (static_cast<uint32_t>(word(rig, Buffer + 0x10)) << 4) + word(rig, Buffer + 0x0E);
  std::vector<uint16_t> modes;
  const auto rom = rig.card->rom();
  for (uint32_t at = list - 0xC0000; modes.size() < 64; at += 2) {
    const auto m = static_cast<uint16_t>(rom[at] | (rom[at + 1] << 8));
    if (m == 0xFFFF) return modes;
    modes.push_back(m);
  }
  ADD_FAILURE() << "the mode list has no end mark";
  return modes;
}

TEST_P(Vbe, ControllerInformation) {
  Rig rig(GetParam().card);
  const BiosRegs r = rig.bios(0x4F00, 0, 0, 0, BufferSegment, 0);
  ASSERT_EQ(r.ax, 0x004F);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rig.machine.memory[Buffer]), 4), "VESA");
  EXPECT_EQ(word(rig, Buffer + 0x04), 0x0102);
  EXPECT_EQ(word(rig, Buffer + 0x08), 0xC000) << "OEM string in the ROM";
  const std::string oem(reinterpret_cast<const char*>(&rig.card->rom()[word(rig, Buffer + 0x06)]));
  EXPECT_FALSE(oem.empty());
  EXPECT_EQ(word(rig, Buffer + 0x0A) | word(rig, Buffer + 0x0C), 0) << "capabilities: a 6-bit DAC";
  EXPECT_EQ(word(rig, Buffer + 0x12), 8) << "512 KB in 64 KB blocks";
  const auto modes = modeList(rig);
  EXPECT_EQ(std::find(modes.begin(), modes.end(), 0x101) != modes.end(), GetParam().has101);
  EXPECT_FALSE(modes.empty());
}

TEST_P(Vbe, ModeInformationOf101) {
  Rig rig(GetParam().card);
  const BiosRegs r = rig.bios(0x4F01, 0, 0x0101, 0, BufferSegment, 0);
  if (!GetParam().has101) {
    EXPECT_EQ(r.ax, 0x014F);
    return;
  }
  ASSERT_EQ(r.ax, 0x004F);
  struct Field {
    uint32_t offset;
    bool isWord;
    unsigned expected;
    const char* name;
  };
  const Variant& v = GetParam();
  const Field fields[] = {
      {0x00, true, 0x001B, "ModeAttributes"},
      {0x02, false, 0x07, "WinAAttributes"},
      {0x03, false, 0x00, "WinBAttributes"},
      {0x04, true, v.granularityKb, "WinGranularity"},
      {0x06, true, 64, "WinSize"},
      {0x08, true, 0xA000, "WinASegment"},
      {0x0A, true, 0x0000, "WinBSegment"},
      {0x10, true, v.bytesPerScanLine, "BytesPerScanLine"},
      {0x12, true, 640, "XResolution"},
      {0x14, true, v.reportedLines, "YResolution"},
      {0x18, false, 1, "NumberOfPlanes"},
      {0x19, false, 8, "BitsPerPixel"},
      {0x1B, false, 4, "MemoryModel (packed pixel)"},
  };
  for (const Field& f : fields)
    EXPECT_EQ(f.isWord ? word(rig, Buffer + f.offset) : rig.machine.memory[Buffer + f.offset], f.expected) << f.name;
  const uint16_t funcOffset = word(rig, Buffer + 0x0C), funcSegment = word(rig, Buffer + 0x0E);
  if (v.windowFunction) {
    EXPECT_EQ(funcSegment, 0xC000);
    EXPECT_NE(funcOffset, 0);
  } else {
    EXPECT_EQ(funcSegment | funcOffset, 0) << "no window function: WinFuncPtr 0";
  }
}

TEST_P(Vbe, SetModeAndCurrentMode) {
  Rig rig(GetParam().card);
  BiosRegs r = rig.bios(0x4F02, 0x0101);
  if (!GetParam().has101) {
    EXPECT_EQ(r.ax, 0x014F) << "the BIOS refuses a mode it does not list";
    EXPECT_TRUE(rig.card->inTextMode());
    return;
  }
  EXPECT_EQ(r.ax, 0x004F);
  EXPECT_EQ(rig.card->currentMode(), 0x101);
  r = rig.bios(0x4F03);
  EXPECT_EQ(r.ax, 0x004F);
  EXPECT_EQ(r.bx, 0x0101);
  const Image screen = rig.card->render();
  EXPECT_EQ(screen.width, 640);
  EXPECT_EQ(screen.height, 480);
  rig.bios(0x0003);
  r = rig.bios(0x4F03);
  EXPECT_EQ(r.bx, 0x0003);
  EXPECT_TRUE(rig.card->inTextMode());
}

TEST_P(Vbe, BitFifteenKeepsVideoMemory) {
  const uint16_t mode = GetParam().has101 ? 0x0101 : 0x0100;
  Rig rig(GetParam().card);
  ASSERT_EQ(rig.bios(0x4F02, mode).ax, 0x004F);
  rig.poke(0xA000, 0x0040, 0x3C);
  rig.bios(0x4F02, static_cast<uint16_t>(0x8000 | mode));
  EXPECT_EQ(rig.peek(0xA000, 0x0040), 0x3C);
  rig.bios(0x4F02, mode);
  EXPECT_EQ(rig.peek(0xA000, 0x0040), 0x00);
}

TEST_P(Vbe, WindowPositionIsInGranularityUnits) {
  const Variant& v = GetParam();
  Rig rig(v.card);
  rig.bios(0x4F02, 0x0101);
  const uint16_t perBank = static_cast<uint16_t>(64 / v.granularityKb);
  const uint16_t positions[] = {static_cast<uint16_t>(3 * perBank), 1, 0, static_cast<uint16_t>(7 * perBank)};
  for (uint16_t p : positions) {
    BiosRegs r = rig.bios(0x4F05, 0x0000, 0, p);
    EXPECT_EQ(r.ax, 0x004F);
    r = rig.bios(0x4F05, 0x0100);
    EXPECT_EQ(r.ax, 0x004F);
    EXPECT_EQ(r.dx, p);
    EXPECT_EQ(dynamic_cast<const SvgaCard&>(*rig.card).writeBankOffset(), p * v.granularityKb * 1024u);
  }
  // Window B does not exist; positions past the memory are refused.
  EXPECT_EQ(rig.bios(0x4F05, 0x0001, 0, 0).ax, 0x014F);
  EXPECT_EQ(rig.bios(0x4F05, 0x0000, 0, static_cast<uint16_t>(8 * perBank)).ax, 0x014F);
  EXPECT_EQ(rig.bios(0x4F05, 0x0100).dx, static_cast<uint16_t>(7 * perBank));
}

TEST_P(Vbe, WindowFunctionDoesWhat4F05Does) {
  const Variant& v = GetParam();
  TrapMachine machine;
  auto card = makeCard(v.card);
  card->attach(machine);
  BiosRegs info;
  info.ax = 0x4F01, info.cx = v.has101 ? 0x0101 : 0x0100, info.es = BufferSegment;
  card->videoBios(info);
  const uint16_t offset = static_cast<uint16_t>(machine.memory[Buffer + 0x0C] | (machine.memory[Buffer + 0x0D] << 8));
  const uint16_t segment = static_cast<uint16_t>(machine.memory[Buffer + 0x0E] | (machine.memory[Buffer + 0x0F] << 8));
  if (!v.windowFunction) {
    EXPECT_TRUE(machine.traps.empty());
    return;
  }
  ASSERT_EQ(machine.traps.size(), 1u);
  EXPECT_EQ(card->rom()[offset], 0xCB) << "a far return stands at the entry";
  const auto& svgaCard = dynamic_cast<const SvgaCard&>(*card);
  const uint16_t perBank = static_cast<uint16_t>(64 / v.granularityKb);
  for (const uint16_t bank : {uint16_t{2}, uint16_t{5}, uint16_t{0}}) {
    BiosRegs r;
    r.ax = 0x4F05, r.bx = 0x0000, r.dx = static_cast<uint16_t>(bank * perBank);
    ASSERT_TRUE(machine.farCall(segment, offset, r));
    EXPECT_EQ(r.ax, 0x004F);
    EXPECT_EQ(svgaCard.writeBankOffset(), bank * 0x10000u);
    BiosRegs get;
    get.ax = 0x4F05, get.bx = 0x0100;
    ASSERT_TRUE(machine.farCall(segment, offset, get));
    EXPECT_EQ(get.dx, bank * perBank);
  }
  EXPECT_EQ(machine.events.back(), (std::pair<std::string, std::string>{"bank", "bank <- 0"}));
}

INSTANTIATE_TEST_SUITE_P(Variants, Vbe, ::testing::ValuesIn(Variants),
                         [](const ::testing::TestParamInfo<Variant>& p) { return testName(p.param.card); });

TEST(VbePitch, RowsFollowBytesPerScanLine) {
  Rig rig("vesa-pitch1024");
  rig.bios(0x4F02, 0x0101);
  rig.out(0x3C8, 0x80);
  for (uint8_t c : {uint8_t{0x3F}, uint8_t{0x00}, uint8_t{0x00}}) rig.out(0x3C9, c);
  rig.poke(0xA000, 1024 + 5, 0x80);  // row 1, column 5
  const Image screen = rig.card->render();
  EXPECT_EQ(screen.at(5, 1), (Rgb{0xFF, 0, 0}));
  EXPECT_NE(screen.at(5 + 384, 0), (Rgb{0xFF, 0, 0})) << "not where a 640-byte row would put it";
}

TEST(VbeNo101, ModeInformationFor100IsThere) {
  Rig rig("vesa-no101");
  const BiosRegs r = rig.bios(0x4F01, 0, 0x0100, 0, BufferSegment, 0);
  EXPECT_EQ(r.ax, 0x004F);
  EXPECT_EQ(word(rig, Buffer + 0x14), 400);
  EXPECT_EQ(rig.bios(0x4F02, 0x0100).ax, 0x004F);
  EXPECT_EQ(rig.card->render().height, 400);
}

}  // namespace
}  // namespace pcsim::video::svga::testing
