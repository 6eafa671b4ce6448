// The Hercules Graphics Card: an MDA with 64 KB of memory and a 720x348
// one-bit graphics mode, set by programming its ports (there is no BIOS
// mode for it).
//
// - Mode control 3B8h: bit 1 graphics, bit 3 display enable, bit 5 blink,
//   bit 7 shows page 1 (B8000h) instead of page 0 (B0000h).
// - Configuration 3BFh: bit 0 lets bit 1 of 3B8h through, bit 1 lets bit 7
//   through and maps the second 32 KB at B8000h.
// - Status 3BAh: bit 7 is low during vertical sync, so it pulses once a
//   frame (about 50 Hz); bit 0 is horizontal sync; bit 3 (the dot being
//   shown) reads 0.
// - Graphics memory: scan line r of a page starts at (r >> 2) * 90 +
//   (r & 3) * 2000h, from the 6845's row address and its low two row scan
//   bits. A set bit is rendered white (MdaCard::Intense), the picture's
//   own two colours; DOSBox shows it at normal intensity (AAAAAAh), which
//   is the brightness a monochrome display gives the video line without
//   the intensity line: compare the two by lit and dark dots.
#pragma once

#include "pcsim/video/mda.h"

namespace pcsim::video {

class HerculesCard : public MdaCard {
 public:
  static constexpr uint16_t ConfigPort = 0x3BF;
  static constexpr uint8_t GraphicsMode = 0x02, ShowPageOne = 0x80;
  static constexpr uint8_t AllowGraphics = 0x01, AllowPageOne = 0x02;

  HerculesCard();
  std::string_view name() const override { return "hercules"; }
  bool ownsPort(uint16_t port) const override;
  void out8(uint16_t port, uint8_t value) override;
  int currentMode() const override;
  bool inTextMode() const override { return !(modeControl() & GraphicsMode); }
  Image render() const override;
  RasterTiming timing() const override;

 protected:
  void writeModeControl(uint8_t value) override;
  uint8_t status(double now) const override;
  bool memoryIndex(uint32_t linear, size_t& index) const override;

 private:
  uint8_t config_ = 0;
};

}  // namespace pcsim::video
