// A display card in a PC that also has RAM at A0000..AFFFF, where an EGA
// or VGA would have its graphics window: memory-expanded XT clones, and the
// cga, hercules and mda machines of DOSBox and DOSBox-X. The RAM keeps
// whatever is written there and shows nowhere.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "pcsim/video/card.h"

namespace viewer_test {

class RamWindowCard final : public pcsim::Card {
 public:
  static constexpr uint32_t RamStart = 0xA0000, RamEnd = 0xB0000;

  // The RAM starts with `fill` in every byte, as a machine that used it.
  RamWindowCard(std::unique_ptr<pcsim::Card> card, uint8_t fill)
      : card_(std::move(card)), ram_(RamEnd - RamStart, fill) {}

  const std::vector<uint8_t>& ram() const { return ram_; }

  std::string_view name() const override { return card_->name(); }
  void attach(pcsim::MachineServices& machine) override { card_->attach(machine); }
  bool ownsPort(uint16_t port) const override { return card_->ownsPort(port); }
  uint8_t in8(uint16_t port) override { return card_->in8(port); }
  void out8(uint16_t port, uint8_t value) override { card_->out8(port, value); }
  bool readVideo(uint32_t linear, uint8_t& value) override {
    if (linear < RamStart || linear >= RamEnd) return card_->readVideo(linear, value);
    value = ram_[linear - RamStart];
    return true;
  }
  bool writeVideo(uint32_t linear, uint8_t value) override {
    if (linear < RamStart || linear >= RamEnd) return card_->writeVideo(linear, value);
    ram_[linear - RamStart] = value;
    return true;
  }
  std::span<const uint8_t> rom() const override { return card_->rom(); }
  void videoBios(pcsim::BiosRegs& regs) override { card_->videoBios(regs); }
  int currentMode() const override { return card_->currentMode(); }
  bool inTextMode() const override { return card_->inTextMode(); }
  pcsim::Image render() const override { return card_->render(); }

 private:
  std::unique_ptr<pcsim::Card> card_;
  std::vector<uint8_t> ram_;
};

}  // namespace viewer_test
