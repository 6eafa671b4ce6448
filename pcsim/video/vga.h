// The IBM VGA: the planar core with chain 4, readable registers, the
// 256-entry colour DAC behind the attribute controller, and its video BIOS
// (modes 3, 6, 10h, 12h and 13h; palette, DAC, display combination and
// state information services).
//
// A Super VGA chip derives from VgaCard: it adds ports through ownsPort /
// in8 / out8 (calling these for the rest), extended registers through the
// PlanarCard hooks, a bank offset through bankOffset(), its ROM bytes by
// changing romBytes(); its BIOS derives from VgaBios (vga_bios.h), which
// has the VGA's mode tables, ROM contents and INT 10h services.
#pragma once

#include <array>

#include "pcsim/video/colour.h"
#include "pcsim/video/planar.h"

namespace pcsim::video {

class VgaCard : public PlanarCard {
 public:
  static constexpr size_t StandardMemory = 256 * 1024;
  static constexpr size_t RomSize = 32 * 1024;
  static constexpr uint16_t StaticFunctionalityOffset = 0x0100;  // in the ROM

  explicit VgaCard(size_t videoMemoryBytes = StandardMemory);

  std::string_view name() const override { return "vga"; }
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;
  std::span<const uint8_t> rom() const override { return rom_; }

  DacEntry dac(uint8_t index) const { return dac_[index]; }
  uint8_t pelMask() const { return pelMask_; }
  // For the BIOS: a DAC entry set without the data port (6 bits each),
  // and the default colours of a mode set.
  void setDac(uint8_t index, DacEntry e);
  void loadDefaultColours(DefaultDac which) override;

 protected:
  Rgb outputColour(uint8_t value) const override;
  std::vector<uint8_t>& romBytes() { return rom_; }

 private:
  void writeDacData(uint8_t value);
  uint8_t readDacData();

  std::array<DacEntry, 256> dac_{};
  uint8_t pelMask_ = 0xFF;
  uint8_t dacWriteIndex_ = 0, dacReadIndex_ = 0;
  int dacComponent_ = 0;     // 0 red, 1 green, 2 blue
  bool dacReading_ = false;  // the last index written was the read index
  std::array<uint8_t, 3> pending_{};
  std::vector<uint8_t> rom_;
};

}  // namespace pcsim::video
