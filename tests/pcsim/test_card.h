// A minimal display card for the machine's own tests: colour text mode 3
// only, its 32 KB of memory at B8000h, a CRTC index/data pair that logs
// its writes, a small ROM with an identification text, and INT 10h
// functions 00h (set mode, 3 only), 0Eh (teletype, without scrolling) and
// 0Fh (get mode), and a far-called
// ROM routine (as a VESA window function is) that logs DX and returns AX =
// 004Fh.
#pragma once

#include <array>
#include <vector>

#include "pcsim/video/card.h"

namespace pcsim::testing {

class TextCard final : public Card {
 public:
  static constexpr uint16_t CrtcIndex = 0x3D4;
  static constexpr uint16_t CrtcData = 0x3D5;
  static constexpr uint32_t TextStart = 0xB8000;
  static constexpr uint32_t TextBytes = 0x8000;
  static constexpr int Columns = 80, Rows = 25;
  static constexpr uint8_t TextMode = 3;
  // A mode this card pretends is graphics (nothing more), so tests can see
  // "not in text mode" at the end of a run.
  static constexpr uint8_t FakeGraphicsMode = 0x13;
  static constexpr uint32_t FarRoutine = 0xC0020;  // C000:0020

  TextCard();
  std::string_view name() const override { return "test-text"; }
  void attach(MachineServices& machine) override;
  bool ownsPort(uint16_t port) const override { return port == CrtcIndex || port == CrtcData; }
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;
  bool readVideo(uint32_t linear, uint8_t& value) override;
  bool writeVideo(uint32_t linear, uint8_t value) override;
  std::span<const uint8_t> rom() const override { return rom_; }
  void videoBios(BiosRegs& regs) override;
  int currentMode() const override { return mode_; }
  bool inTextMode() const override { return mode_ == TextMode; }
  // One pixel per character cell: red = character, green = attribute.
  Image render() const override;

 private:
  static void farRoutine(void* self, BiosRegs& regs);

  MachineServices* machine_ = nullptr;
  std::vector<uint8_t> text_;
  std::vector<uint8_t> rom_;
  std::array<uint8_t, 32> crtc_{};
  uint8_t crtcIndex_ = 0;
  int mode_ = TextMode;
  int cursor_ = 0;  // cell of the teletype's next character
};

}  // namespace pcsim::testing
