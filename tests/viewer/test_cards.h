// Display cards for tests, built around a real card model: ForwardingCard
// hands everything to the card inside; RamWindowCard adds RAM at
// A0000..AFFFF, where an EGA or VGA would have its graphics window, as
// memory-expanded XT clones and the cga, hercules and mda machines of
// DOSBox and DOSBox-X have it. The RAM keeps whatever is written there and
// shows nowhere.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "pcsim/video/card.h"

namespace viewer_test {

class ForwardingCard : public pcsim::Card {
 public:
  explicit ForwardingCard(std::unique_ptr<pcsim::Card> card) : card_(std::move(card)) {}

  std::string_view name() const override { return card_->name(); }
  void attach(pcsim::MachineServices& machine) override { card_->attach(machine); }
  bool ownsPort(uint16_t port) const override { return card_->ownsPort(port); }
  uint8_t in8(uint16_t port) override { return card_->in8(port); }
  void out8(uint16_t port, uint8_t value) override { card_->out8(port, value); }
  bool readVideo(uint32_t linear, uint8_t& value) override { return card_->readVideo(linear, value); }
  bool writeVideo(uint32_t linear, uint8_t value) override { return card_->writeVideo(linear, value); }
  std::span<const uint8_t> rom() const override { return card_->rom(); }
  void videoBios(pcsim::BiosRegs& regs) override { card_->videoBios(regs); }
  int currentMode() const override { return card_->currentMode(); }
  bool inTextMode() const override { return card_->inTextMode(); }
  pcsim::Image render() const override { return card_->render(); }

 private:
  std::unique_ptr<pcsim::Card> card_;
};

class RamWindowCard final : public ForwardingCard {
 public:
  static constexpr uint32_t RamStart = 0xA0000, RamEnd = 0xB0000;

  // The RAM starts with `fill` in every byte, as a machine that used it.
  RamWindowCard(std::unique_ptr<pcsim::Card> card, uint8_t fill)
      : ForwardingCard(std::move(card)), ram_(RamEnd - RamStart, fill) {}

  const std::vector<uint8_t>& ram() const { return ram_; }

  bool readVideo(uint32_t linear, uint8_t& value) override {
    if (linear < RamStart || linear >= RamEnd) return ForwardingCard::readVideo(linear, value);
    value = ram_[linear - RamStart];
    return true;
  }
  bool writeVideo(uint32_t linear, uint8_t value) override {
    if (linear < RamStart || linear >= RamEnd) return ForwardingCard::writeVideo(linear, value);
    ram_[linear - RamStart] = value;
    return true;
  }

 private:
  std::vector<uint8_t> ram_;
};

}  // namespace viewer_test
