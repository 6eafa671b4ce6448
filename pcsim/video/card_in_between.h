// A card that passes everything on to another one: derive from it to watch
// what a program does to the card (a benchmark counting video writes, a
// fuzzer keeping the last graphics screen) and override only that.
#pragma once

#include <memory>
#include <utility>

#include "pcsim/video/card.h"

namespace pcsim {

class CardInBetween : public Card {
 public:
  explicit CardInBetween(std::unique_ptr<Card> inner) : inner_(std::move(inner)) {}

  std::string_view name() const override { return inner_->name(); }
  void attach(MachineServices& machine) override { inner_->attach(machine); }
  bool ownsPort(uint16_t port) const override { return inner_->ownsPort(port); }
  uint8_t in8(uint16_t port) override { return inner_->in8(port); }
  void out8(uint16_t port, uint8_t value) override { inner_->out8(port, value); }
  bool readVideo(uint32_t linear, uint8_t& value) override { return inner_->readVideo(linear, value); }
  bool writeVideo(uint32_t linear, uint8_t value) override { return inner_->writeVideo(linear, value); }
  std::span<const uint8_t> rom() const override { return inner_->rom(); }
  void videoBios(BiosRegs& regs) override { inner_->videoBios(regs); }
  int currentMode() const override { return inner_->currentMode(); }
  bool inTextMode() const override { return inner_->inTextMode(); }
  Image render() const override { return inner_->render(); }

 protected:
  Card& inner() { return *inner_; }
  const Card& inner() const { return *inner_; }

 private:
  std::unique_ptr<Card> inner_;
};

}  // namespace pcsim
