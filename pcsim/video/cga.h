// The IBM Colour Graphics Adapter: a 6845 CRTC at 3D4h/3D5h, the mode
// control (3D8h) and colour select (3D9h) registers, the status port
// (3DAh), and 16 KB of memory at B8000h (repeated up to BFFFFh). Nothing
// answers at A0000h. Its BIOS (the system BIOS's video part, CgaBios)
// sets the 80-column text mode 3 and the 640x200 two-colour mode 6.
#pragma once

#include <array>
#include <vector>

#include "pcsim/video/card.h"
#include "pcsim/video/cga_bios.h"
#include "pcsim/video/mc6845.h"

namespace pcsim::video {

class CgaCard : public Card {
 public:
  static constexpr uint16_t CrtcIndexPort = 0x3D4, CrtcDataPort = 0x3D5, ModeControlPort = 0x3D8,
                            ColourSelectPort = 0x3D9, StatusPort = 0x3DA;
  static constexpr uint16_t CrtcPorts = 0x3D0;  // the 6845's eight-port block
  // Mode control register bits.
  static constexpr uint8_t HighResText = 0x01, Graphics = 0x02, BlackAndWhite = 0x04, VideoEnable = 0x08,
                           HighResGraphics = 0x10, BlinkEnable = 0x20;

  CgaCard();
  std::string_view name() const override { return "cga"; }
  void attach(MachineServices& machine) override;
  bool ownsPort(uint16_t port) const override;
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;
  bool readVideo(uint32_t linear, uint8_t& value) override;
  bool writeVideo(uint32_t linear, uint8_t value) override;
  std::span<const uint8_t> rom() const override { return {}; }
  void videoBios(BiosRegs& regs) override { bios_.call(regs); }
  int currentMode() const override { return bios_.mode(); }
  bool inTextMode() const override { return !(modeControl_ & Graphics); }
  Image render() const override;

  RasterTiming timing() const;

  // For the BIOS: a mode's CRTC, mode control and colour select registers
  // loaded without the port log, and the memory as the CPU sees it.
  void loadModeRegisters(const std::array<uint8_t, 12>& crtc, uint8_t modeControl, uint8_t colourSelect);
  uint8_t& memoryByte(size_t index) { return memory_[index % memory_.size()]; }
  size_t memoryBytes() const { return memory_.size(); }
  MachineServices& machine() const { return *machine_; }

 private:
  void renderText(Image& image) const;
  void renderGraphics(Image& image) const;

  MachineServices* machine_ = nullptr;
  Mc6845 crtc_;
  uint8_t modeControl_ = 0, colourSelect_ = 0;
  std::vector<uint8_t> memory_;
  CgaBios bios_{*this};
};

}  // namespace pcsim::video
