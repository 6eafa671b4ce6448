// A VGA whose BIOS carries the VESA BIOS Extension 1.2 (VBE): functions
// 4F00h (controller information), 4F01h (mode information), 4F02h (set
// mode), 4F03h (current mode) and 4F05h (window control), and the window
// function, a far-callable ROM entry doing what 4F05h does, whose address
// the mode information gives. Its modes 100h (640x400) and 101h (640x480)
// have 256 colours in packed pixels through window A at A000h.
//
// The variants differ as real VBE BIOSes do: the window granularity
// (64 KB or 4 KB), whether a window function is offered, the bytes per
// scan line, and whether mode 101h is there at all; and as faulty ones
// do: mode information that gives too few lines, or none at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "display/adapters.h"
#include "pcsim/video/svga/svga_card.h"

namespace pcsim::video::svga {

namespace vbe {
constexpr uint8_t Function = 0x4F;
constexpr uint16_t Supported = 0x004F, Failed = 0x014F;
constexpr uint8_t ControllerInfo = 0x00, ModeInfo = 0x01, SetMode = 0x02, CurrentMode = 0x03, WindowControl = 0x05;
constexpr uint16_t Version12 = 0x0102;
constexpr uint16_t Mode640x400x256 = 0x100, Mode640x480x256 = 0x101, EndOfList = 0xFFFF;
constexpr uint16_t KeepMemory = 0x8000, ModeNumberMask = 0x3FFF;
constexpr size_t BlockBytes = 256;
// Where the BIOS keeps its data in the ROM.
constexpr uint16_t RomOemString = 0x180, RomModeList = 0x1C0, RomWindowFunction = 0x1E0;

// VbeInfoBlock offsets.
namespace info {
constexpr size_t Signature = 0x00, Version = 0x04, OemString = 0x06, Capabilities = 0x0A, ModeList = 0x0E,
                 TotalMemory = 0x12;
}
// ModeInfoBlock offsets.
namespace mode {
constexpr size_t Attributes = 0x00, WinAAttributes = 0x02, WinBAttributes = 0x03, Granularity = 0x04, WinSize = 0x06,
                 WinASegment = 0x08, WinBSegment = 0x0A, WinFuncPtr = 0x0C, BytesPerScanLine = 0x10, XResolution = 0x12,
                 YResolution = 0x14, XCharSize = 0x16, YCharSize = 0x17, Planes = 0x18, BitsPerPixel = 0x19,
                 Banks = 0x1A, MemoryModel = 0x1B, BankSize = 0x1C, ImagePages = 0x1D, Reserved = 0x1E;
// Supported, optional information present, colour, graphics (no BIOS text output).
constexpr uint16_t AttributesColourGraphics = 0x001B;
constexpr uint8_t WindowExistsReadableWritable = 0x07;
constexpr uint8_t PackedPixel = 0x04;
}  // namespace mode
}  // namespace vbe

using showpic::display::VesaVariant;

// The VBE BIOS on top of the Super VGA BIOS; the card itself is a Super
// VGA without a chip mode of its own.
class VesaBios : public SvgaBios {
 public:
  VesaBios(SvgaCard& card, const VesaVariant& variant);
  void call(BiosRegs& regs) override;
  // The VBE mode set last, else the standard mode.
  int mode() const override;

  struct VbeMode {
    uint16_t number;
    int lines;
  };
  const std::vector<VbeMode>& vbeModes() const { return modes_; }
  // The window function's far-call entry: does what 4F05h does.
  static void windowFunction(void* self, BiosRegs& r);

 private:
  const VbeMode* findVbeMode(uint16_t number) const;
  void vbeCall(BiosRegs& r);
  void writeControllerInfo(const BiosRegs& r);
  bool writeModeInfo(const BiosRegs& r);
  bool setVbeMode(uint16_t bx);
  bool windowControl(BiosRegs& r);
  void writeBlock(const BiosRegs& r, const std::vector<uint8_t>& block);

  VesaVariant variant_;
  std::vector<VbeMode> modes_;
  int vbeMode_ = -1;  // the VBE mode set last, -1 after a standard mode set
  uint16_t windowPosition_ = 0;
};

class VesaCard : public SvgaCard {
 public:
  VesaCard(std::string_view name, const VesaVariant& variant);
  std::string_view name() const override { return name_; }
  void attach(MachineServices& machine) override;

 private:
  std::string_view name_;
  bool windowFunction_;
  VesaBios* vesaBios_;  // owned by the card as its BIOS
};

}  // namespace pcsim::video::svga
