// The video BIOS of the EGA and the VGA, apart from the planar hardware it
// programs: a mode set loads a mode's register table into the card,
// clears the planes, loads the font into plane 2 and the default colours,
// and records the mode in the BIOS data area; the services that work the
// same on both families are here too. Each family's BIOS derives from it
// with its mode tables (ega_bios.h, vga_bios.h, svga/svga_bios.h).
#pragma once

#include <cstdint>
#include <span>

#include "pcsim/video/planar.h"

namespace pcsim::video {

class PlanarBios {
 public:
  // A mode as the BIOS sets it: the registers and what it records.
  struct Mode {
    uint8_t number = 0;
    PlanarCard::RegisterSet regs;
    bool text = false;
    uint16_t columns = 80;
    uint8_t rows = 25;
    uint8_t charHeight = 16;
    uint16_t pageBytes = 0;
    uint8_t modeControl = 0x29;   // what a CGA-compatible BIOS stores at 0040:0065
    uint8_t colourSelect = 0x00;  // and at 0040:0066
    PlanarCard::DefaultDac dac = PlanarCard::DefaultDac::Ega64;
  };

  virtual ~PlanarBios() = default;
  PlanarBios(const PlanarBios&) = delete;
  PlanarBios& operator=(const PlanarBios&) = delete;

  // What the BIOS does at power-on: the full default DAC, then mode 03h.
  void powerOn();
  // INT 10h. Reports unknown functions through MachineServices::unsupported.
  virtual void call(BiosRegs& regs) = 0;
  // The mode number the BIOS set last.
  virtual int mode() const { return mode_; }

 protected:
  explicit PlanarBios(PlanarCard& card) : card_(card) {}

  // The modes this BIOS sets that are modelled here; nullptr for any other.
  virtual const Mode* findMode(uint8_t number) const = 0;
  // Whether the real BIOS has the mode at all (a mode it lacks is ignored,
  // one it has but that is not modelled stops the run).
  virtual bool biosHasMode(uint8_t number) const = 0;
  static const Mode* findIn(std::span<const Mode> modes, uint8_t number);

  // Services common to EGA and VGA: set mode, get mode, attribute palette
  // (AX=1000h..1003h), EGA information (AH=12h BL=10h) and the character
  // services. Returns false for a function it does not know.
  bool commonBios(BiosRegs& regs);
  void setMode(const Mode& mode, bool keepMemory);

  PlanarCard& card() const { return card_; }
  MachineServices& machine() const { return card_.machine(); }

 private:
  void clearMemory(const Mode& mode);
  void loadFont(int height);

  PlanarCard& card_;
  int mode_ = 3;
};

}  // namespace pcsim::video
