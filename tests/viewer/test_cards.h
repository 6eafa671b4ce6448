// A display card for tests: RamWindowCard hands everything to a real card
// model but A0000..AFFFF, where it has RAM in place of an EGA's or VGA's
// graphics window, as memory-expanded XT clones and the cga, hercules and
// mda machines of DOSBox and DOSBox-X have it. The RAM keeps whatever is
// written there and shows nowhere.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "pcsim/video/card_in_between.h"

namespace viewer_test {

class RamWindowCard final : public pcsim::CardInBetween {
 public:
  static constexpr uint32_t RamStart = 0xA0000, RamEnd = 0xB0000;

  // The RAM starts with `fill` in every byte, as a machine that used it.
  RamWindowCard(std::unique_ptr<pcsim::Card> card, uint8_t fill)
      : CardInBetween(std::move(card)), ram_(RamEnd - RamStart, fill) {}

  const std::vector<uint8_t>& ram() const { return ram_; }

  bool readVideo(uint32_t linear, uint8_t& value) override {
    if (linear < RamStart || linear >= RamEnd) return CardInBetween::readVideo(linear, value);
    value = ram_[linear - RamStart];
    return true;
  }
  bool writeVideo(uint32_t linear, uint8_t value) override {
    if (linear < RamStart || linear >= RamEnd) return CardInBetween::writeVideo(linear, value);
    ram_[linear - RamStart] = value;
    return true;
  }

 private:
  std::vector<uint8_t> ram_;
};

}  // namespace viewer_test
