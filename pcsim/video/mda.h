// The IBM Monochrome Display Adapter: a 6845 CRTC at 3B4h/3B5h (repeated
// at 3B0h..3B7h), the mode control register 3B8h, the status port 3BAh,
// and 4 KB of text memory repeated through B0000h..B7FFFh. Text only:
// 80x25 characters of 9x14 dots (720x350). Its status port has no
// vertical retrace bit: bits 4..7 read 1 whatever the display does, which
// is how software tells it from a Hercules card. Its BIOS (the system
// BIOS's monochrome video part, MdaBios) knows mode 7 only and sets it for
// any mode number.
#pragma once

#include <array>
#include <vector>

#include "pcsim/video/card.h"
#include "pcsim/video/mc6845.h"
#include "pcsim/video/mda_bios.h"

namespace pcsim::video {

class MdaCard : public Card {
 public:
  static constexpr uint16_t CrtcIndexPort = 0x3B4, CrtcDataPort = 0x3B5, ModeControlPort = 0x3B8, StatusPort = 0x3BA;
  static constexpr uint16_t CrtcPorts = 0x3B0;  // the 6845's eight-port block
  static constexpr uint8_t HighResolution = 0x01, VideoEnable = 0x08, BlinkEnable = 0x20;

  MdaCard();
  std::string_view name() const override { return "mda"; }
  void attach(MachineServices& machine) override;
  bool ownsPort(uint16_t port) const override;
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;
  bool readVideo(uint32_t linear, uint8_t& value) override;
  bool writeVideo(uint32_t linear, uint8_t value) override;
  std::span<const uint8_t> rom() const override { return {}; }
  void videoBios(BiosRegs& regs) override { bios_.call(regs); }
  int currentMode() const override { return bios_.mode(); }
  bool inTextMode() const override { return true; }
  Image render() const override;

  virtual RasterTiming timing() const;

  // The colours of a monochrome display as we render it: a white
  // phosphor, light grey for normal text, white for intense text and for
  // the dots of Hercules graphics.
  static constexpr Rgb Normal{0xAA, 0xAA, 0xAA};
  static constexpr Rgb Intense{0xFF, 0xFF, 0xFF};

  // For the BIOS: the CRTC and the mode control register loaded without
  // the port log (the mode control through the card's own rules), and
  // the text memory.
  void loadModeRegisters(const std::array<uint8_t, 12>& crtc, uint8_t modeControl);
  uint8_t& memoryByte(size_t index) { return memory_[index % memory_.size()]; }
  size_t memoryBytes() const { return memory_.size(); }
  MachineServices& machine() const { return *machine_; }

 protected:
  explicit MdaCard(size_t memoryBytes);
  const Mc6845& crtc() const { return crtc_; }
  uint8_t modeControl() const { return modeControl_; }
  virtual void writeModeControl(uint8_t value);
  virtual uint8_t status(double now) const;
  // The memory index for a CPU address, or false outside the card's window.
  virtual bool memoryIndex(uint32_t linear, size_t& index) const;
  uint8_t memoryAt(size_t index) const { return memory_[index % memory_.size()]; }
  void renderText(Image& image, uint32_t startByte) const;
  Image blankScreen() const;

 private:
  MachineServices* machine_ = nullptr;
  Mc6845 crtc_;
  uint8_t modeControl_ = 0;
  std::vector<uint8_t> memory_;
  MdaBios bios_{*this};
};

// A machine without a display adapter. The system BIOS, set for a
// monochrome display, still answers INT 10h as for an MDA (mode 7), but no
// port and no memory answers, and the screen stays black.
class NoCard : public MdaCard {
 public:
  std::string_view name() const override { return "none"; }
  bool ownsPort(uint16_t) const override { return false; }
  bool readVideo(uint32_t, uint8_t&) override { return false; }
  bool writeVideo(uint32_t, uint8_t) override { return false; }
  Image render() const override { return blankScreen(); }
};

}  // namespace pcsim::video
