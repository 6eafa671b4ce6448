// The hooks a Super VGA chip model builds on, exercised by a small chip of
// this test's own: an extended graphics controller register that selects
// a 64 KB bank of 1 MB, with chain-4 bytes stored linearly.
#include <gtest/gtest.h>

#include "fake_machine.h"
#include "pcsim/video/vga.h"

namespace pcsim::video {
namespace {

class BankedVga : public VgaCard {
 public:
  static constexpr uint8_t BankRegister = 0x09;
  BankedVga() : VgaCard(1024 * 1024) {}
  std::string_view name() const override { return "banked"; }
  uint8_t byteAt(uint32_t linear) { return planeByte(linear >> 2, static_cast<int>(linear & 3)); }

 protected:
  bool writeExtended(Block block, uint8_t index, uint8_t value) override {
    if (block != Block::Graphics || index != BankRegister) return false;
    bank_ = value;
    return true;
  }
  std::optional<uint8_t> readExtended(Block block, uint8_t index) const override {
    if (block == Block::Graphics && index == BankRegister) return bank_;
    return std::nullopt;
  }
  uint32_t bankOffset(bool) const override { return bank_ * 0x10000u; }
  PlaneAddress chain4Address(uint32_t offset) const override { return {static_cast<int>(offset & 3), offset >> 2}; }

 private:
  uint8_t bank_ = 0;
};

TEST(SuperVgaSeam, BankRegisterMovesTheWindowThroughAllTheMemory) {
  testing::FakeMachine machine;
  BankedVga card;
  card.attach(machine);
  BiosRegs mode13;
  mode13.ax = 0x0013;
  card.videoBios(mode13);
  struct {
    uint8_t bank;
    uint16_t offset;
    uint8_t value;
  } writes[] = {{0, 0x0010, 0x11}, {2, 0x0010, 0x22}, {15, 0xFFFF, 0x33}};
  for (const auto& w : writes) {
    card.out8(0x3CE, BankedVga::BankRegister);
    card.out8(0x3CF, w.bank);
    ASSERT_TRUE(card.writeVideo(0xA0000u + w.offset, w.value));
  }
  for (const auto& w : writes) {
    EXPECT_EQ(card.byteAt(w.bank * 0x10000u + w.offset), w.value) << int(w.bank);
    card.out8(0x3CE, BankedVga::BankRegister);
    card.out8(0x3CF, w.bank);
    EXPECT_EQ(card.in8(0x3CF), w.bank);
    uint8_t v = 0;
    ASSERT_TRUE(card.readVideo(0xA0000u + w.offset, v));
    EXPECT_EQ(v, w.value) << int(w.bank);
  }
  EXPECT_TRUE(machine.logged("port", "port 3CF <- 0x02 (graphics controller register 0x09)"));
}

}  // namespace
}  // namespace pcsim::video
