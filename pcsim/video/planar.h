// The planar display core that the EGA and the VGA share: sequencer,
// graphics controller, attribute controller, CRT controller, miscellaneous
// output and status registers in front of four memory planes.
//
// The hardware is in planar.cpp (registers), planar_memory.cpp (the
// window and the planes) and planar_raster.cpp (timing and rendering).
// The video BIOS is apart from the hardware: a PlanarBios (planar_bios.h),
// one class per family in its *_bios files, that the card owns as a real
// card carries its ROM. The BIOS drives the card through the register and
// plane access below, which changes the registers as the ports do but
// without logging: a mode set is not reported as the port writes a
// program makes.
//
// Memory is stored plane-interleaved: byte p of plane address a lives at
// a * 4 + p. A Super VGA chip subclasses VgaCard and adds its ports, its
// extended registers (the hooks below) and a bank offset into more memory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/video/bios_data.h"
#include "pcsim/video/card.h"
#include "pcsim/video/events.h"
#include "pcsim/video/raster.h"

namespace pcsim::video {

namespace port {
constexpr uint16_t AttributeIndexData = 0x3C0;
constexpr uint16_t AttributeRead = 0x3C1;
constexpr uint16_t MiscWrite = 0x3C2;  // read: input status 0
constexpr uint16_t VideoEnable = 0x3C3;
constexpr uint16_t SequencerIndex = 0x3C4;
constexpr uint16_t SequencerData = 0x3C5;
constexpr uint16_t PelMask = 0x3C6;
constexpr uint16_t DacReadIndex = 0x3C7;  // read: DAC state
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
constexpr uint16_t FeatureRead = 0x3CA;
constexpr uint16_t MiscRead = 0x3CC;
constexpr uint16_t GraphicsIndex = 0x3CE;
constexpr uint16_t GraphicsData = 0x3CF;
constexpr uint16_t MonoCrtcIndex = 0x3B4;
constexpr uint16_t MonoCrtcData = 0x3B5;
constexpr uint16_t MonoStatus = 0x3BA;  // write: feature control
constexpr uint16_t ColourCrtcIndex = 0x3D4;
constexpr uint16_t ColourCrtcData = 0x3D5;
constexpr uint16_t ColourStatus = 0x3DA;  // write: feature control
}  // namespace port

namespace seq {
constexpr uint8_t Reset = 0, ClockingMode = 1, MapMask = 2, CharacterMapSelect = 3, MemoryMode = 4;
constexpr uint8_t Count = 5;
constexpr uint8_t EightDotChars = 0x01, HalfDotClock = 0x08, ScreenOff = 0x20;
constexpr uint8_t OddEvenDisable = 0x04, Chain4 = 0x08;
}  // namespace seq

namespace gc {
constexpr uint8_t SetReset = 0, EnableSetReset = 1, ColourCompare = 2, DataRotate = 3, ReadMapSelect = 4, Mode = 5,
                  Misc = 6, ColourDontCare = 7, BitMask = 8;
constexpr uint8_t Count = 9;
constexpr uint8_t ReadModeCompare = 0x08, HostOddEven = 0x10;
constexpr uint8_t GraphicsMemory = 0x01;
}  // namespace gc

namespace attr {
constexpr uint8_t PaletteCount = 16, ModeControl = 0x10, Overscan = 0x11, ColourPlaneEnable = 0x12,
                  HorizontalPan = 0x13, ColourSelect = 0x14;
constexpr uint8_t Count = 0x15;
constexpr uint8_t IndexMask = 0x1F, PaletteAddressSource = 0x20;
constexpr uint8_t Graphics = 0x01, LineGraphics = 0x04, Blink = 0x08, PelWidth8 = 0x40, P54Select = 0x80;
}  // namespace attr

// What the EGA and VGA BIOSes load into the sixteen palette registers of
// the attribute controller at a mode set.
enum class BiosPalette {
  EgaDefault,       // the EGA's sixteen default colours
  Identity,         // register i holds i: the VGA's 256-colour mode
  CgaWhiteOnBlack,  // 0 black, the rest bright white: CGA two-colour graphics
  Monochrome,       // 0 black, 1-7 video, 8 intensity alone, 9-15 both: mode 07h
};

// The attribute controller registers the BIOS programs for a mode.
constexpr std::array<uint8_t, attr::Count> biosAttributes(uint8_t modeControl, uint8_t planes, uint8_t pan,
                                                          BiosPalette palette) {
  constexpr uint8_t EgaDefault[attr::PaletteCount] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  // Intensity + red + green + blue on a 200-line display: bright white,
  // and the entry of bright white in the VGA DAC's 200-line layout.
  constexpr uint8_t CgaWhite = 0x17;
  // The monochrome display's video (08h) and intensity (10h) signals.
  constexpr uint8_t MonoVideo = 0x08, MonoIntensity = 0x10;
  std::array<uint8_t, attr::Count> a{};
  for (uint8_t i = 0; i < attr::PaletteCount; ++i)
    a[i] = palette == BiosPalette::CgaWhiteOnBlack ? (i ? CgaWhite : 0)
           : palette == BiosPalette::Identity      ? i
           : palette == BiosPalette::Monochrome
               ? static_cast<uint8_t>(((i & 7) ? MonoVideo : 0) | ((i & 8) ? MonoIntensity : 0))
               : EgaDefault[i];
  a[attr::ModeControl] = modeControl;
  a[attr::ColourPlaneEnable] = planes;
  a[attr::HorizontalPan] = pan;
  return a;
}

namespace crtc {
constexpr uint8_t HorizontalTotal = 0x00, HorizontalDisplayEnd = 0x01, HorizontalRetraceStart = 0x04,
                  HorizontalRetraceEnd = 0x05, VerticalTotal = 0x06, Overflow = 0x07, MaxScanLine = 0x09,
                  CursorStart = 0x0A, CursorEnd = 0x0B, StartHigh = 0x0C, StartLow = 0x0D, CursorHigh = 0x0E,
                  CursorLow = 0x0F, VerticalRetraceStart = 0x10, VerticalRetraceEnd = 0x11, VerticalDisplayEnd = 0x12,
                  Offset = 0x13, Underline = 0x14, ModeControl = 0x17, LineCompare = 0x18;
constexpr uint8_t Count = 0x19;
constexpr uint8_t Protect = 0x80, DoubleScan = 0x80, DoubleWord = 0x40;
constexpr uint8_t NoCgaInterleave = 0x01, NoHerculesInterleave = 0x02, ByteMode = 0x40, WrapBit15 = 0x20;
}  // namespace crtc

namespace misc {
constexpr uint8_t ColourIo = 0x01, RamEnable = 0x02;
}

// Plane 2 holds the character maps: 32 bytes per glyph, one a scan line.
constexpr int FontBytesPerChar = 32;

class PlanarBios;

class PlanarCard : public Card {
 public:
  ~PlanarCard() override;
  void attach(MachineServices& machine) override;
  bool ownsPort(uint16_t port) const override;
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;
  bool readVideo(uint32_t linear, uint8_t& value) override;
  bool writeVideo(uint32_t linear, uint8_t value) override;
  // INT 10h and the mode number go to the card's BIOS.
  void videoBios(BiosRegs& regs) override;
  int currentMode() const override;
  bool inTextMode() const override { return !(attr_[attr::ModeControl] & attr::Graphics); }
  Image render() const override;

  // The timing the CRT controller is programmed with.
  RasterTiming timing() const;

  // What the BIOS programs for a mode.
  struct RegisterSet {
    uint8_t misc = 0;
    std::array<uint8_t, seq::Count> seq{};
    std::array<uint8_t, crtc::Count> crtc{};
    std::array<uint8_t, attr::Count> attr{};
    std::array<uint8_t, gc::Count> gc{};
  };
  // The colour tables a mode set loads beyond the attribute palette.
  enum class DefaultDac { Ega64, Cga64, Mono64, Full256 };

  // Register and memory access for the BIOS and the chip models, without
  // the port machinery. loadRegisters sets every register of a mode at
  // once; loadDefaultColours loads the DAC (on the VGA) as a mode set does.
  void loadRegisters(const RegisterSet& regs);
  virtual void loadDefaultColours(DefaultDac) {}
  void writeAttribute(uint8_t index, uint8_t value);
  uint8_t sequencer(uint8_t i) const { return seq_[i]; }
  uint8_t graphics(uint8_t i) const { return gc_[i]; }
  uint8_t attribute(uint8_t i) const { return attr_[i]; }
  uint8_t crtcRegister(uint8_t i) const { return crtc_[i]; }
  uint8_t miscOutput() const { return misc_; }
  // Any attribute index as the data port reads it: the chip's own
  // registers beyond the standard ones, 0 where there is nothing.
  uint8_t readAttribute(uint8_t index) const;
  bool colourIo() const { return misc_ & misc::ColourIo; }
  // Byte `plane` of plane address `address` (wrapped to the memory size).
  uint8_t& planeByte(uint32_t address, int plane) { return vram_[(address & planeMask_) * 4 + plane]; }
  uint8_t planeByte(uint32_t address, int plane) const { return vram_[(address & planeMask_) * 4 + plane]; }
  size_t videoMemoryBytes() const { return vram_.size(); }
  MachineServices& machine() const { return *machine_; }

 protected:
  enum class Family { Ega, Vga };
  enum class Block { Sequencer, Graphics, Attribute, Crtc };

  PlanarCard(Family family, size_t videoMemoryBytes);
  // The family's BIOS; a derived card's constructor replaces its base's.
  void installBios(std::unique_ptr<PlanarBios> bios);
  PlanarBios& bios() const { return *bios_; }

  // The colour the display shows for one output of the attribute
  // controller (6 bits on the EGA, a DAC index on the VGA).
  virtual Rgb outputColour(uint8_t value) const = 0;
  virtual double dotClockHz(int select) const;

  // Super VGA hooks: registers past the standard ones of a block, and the
  // offset that a bank register adds to every address in the window.
  virtual bool writeExtended(Block, uint8_t /*index*/, uint8_t /*value*/) { return false; }
  virtual std::optional<uint8_t> readExtended(Block, uint8_t /*index*/) const { return std::nullopt; }
  virtual uint32_t bankOffset(bool /*write*/) const { return 0; }
  // Where a chain-4 access at a window offset (bank offset included) goes:
  // the plane and the address within it. The IBM VGA keeps the address as
  // it is (its CRTC then fetches with doubleword addresses); a chip with
  // more memory than one plane's 64 KB per bank maps it linearly.
  struct PlaneAddress {
    int plane;
    uint32_t address;
  };
  virtual PlaneAddress chain4Address(uint32_t offset) const { return {static_cast<int>(offset & 3), offset & ~3u}; }

  uint8_t attributeIndexState() const { return attrIndex_ | (paletteSource_ ? attr::PaletteAddressSource : 0); }
  uint8_t sequencerIndex() const { return seqIndex_; }
  uint8_t graphicsIndex() const { return gcIndex_; }
  uint8_t crtcIndex() const { return crtcIndex_; }
  bool isVga() const { return family_ == Family::Vga; }

  uint8_t readSequencerData() const;
  uint8_t readGraphicsData() const;
  uint8_t readAttributeData() const;
  uint8_t readCrtcData() const;

  // Logs a write to one of the card's ports, `what` as logPortWrite takes it.
  template <typename What>
  void logPort(uint16_t port, uint8_t value, const What& what) {
    logPortWrite(machine(), port, value, what);
  }

 private:
  struct Screen;
  Screen screen() const;
  uint32_t displayAddress(uint32_t counter, int rowScan) const;
  uint8_t attributeOutput(uint8_t pixel) const;
  void renderText(Image& image, const Screen& s) const;
  void renderGraphics(Image& image, const Screen& s) const;
  bool windowOffset(uint32_t linear, uint32_t& offset) const;
  void writePlanes(uint32_t address, uint8_t planes, uint8_t value);
  uint8_t plane(uint32_t address, int p) const { return vram_[(address & planeMask_) * 4 + p]; }
  bool crtcPort(uint16_t port) const;
  uint16_t statusPort() const { return colourIo() ? port::ColourStatus : port::MonoStatus; }
  uint8_t readStatus();
  void writeSequencer(uint8_t value);
  void writeGraphics(uint8_t value);
  void writeCrtc(uint8_t value);
  void writeAttributePort(uint8_t value);

  Family family_;
  MachineServices* machine_ = nullptr;
  std::vector<uint8_t> vram_;
  uint32_t planeMask_;
  std::array<uint8_t, 4> latch_{};
  uint8_t misc_ = 0;
  std::array<uint8_t, seq::Count> seq_{};
  std::array<uint8_t, gc::Count> gc_{};
  std::array<uint8_t, attr::Count> attr_{};
  std::array<uint8_t, crtc::Count> crtc_{};
  uint8_t seqIndex_ = 0, gcIndex_ = 0, crtcIndex_ = 0, attrIndex_ = 0;
  bool attrExpectsData_ = false;  // the attribute controller's index/data flip-flop
  bool paletteSource_ = true;     // bit 5 of the attribute index: the screen shows the palette
  std::unique_ptr<PlanarBios> bios_;
};

}  // namespace pcsim::video
