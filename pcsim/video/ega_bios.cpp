// The EGA's BIOS: the register tables of the modes it sets on an
// enhanced colour display, and its INT 10h service, the planar BIOS that
// stops at the EGA's last function.
#include "pcsim/video/ega_bios.h"

#include "pcsim/video/events.h"

namespace pcsim::video {

namespace {

using RegisterSet = PlanarCard::RegisterSet;

// The register values the EGA BIOS programs for an enhanced colour display.
const RegisterSet Mode03{0xA7,
                         {0x03, 0x01, 0x03, 0x00, 0x03},
                         {0x5B, 0x4F, 0x53, 0x37, 0x51, 0x5B, 0x6C, 0x1F, 0x00, 0x0D, 0x0B, 0x0C, 0x00,
                          0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5E, 0x0A, 0xA3, 0xFF},
                         biosAttributes(0x08, 0x0F, 0x00, BiosPalette::EgaDefault),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF}};
const RegisterSet Mode06{0x23,
                         {0x03, 0x01, 0x01, 0x00, 0x06},
                         {0x70, 0x4F, 0x59, 0x2D, 0x5E, 0x06, 0x04, 0x11, 0x00, 0x01, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0xE0, 0x23, 0xC7, 0x28, 0x00, 0xDF, 0xEF, 0xC2, 0xFF},
                         biosAttributes(0x01, 0x01, 0x00, BiosPalette::CgaWhiteOnBlack),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x00, 0xFF}};
const RegisterSet Mode10{0xA7,
                         {0x03, 0x01, 0x0F, 0x00, 0x06},
                         {0x5B, 0x4F, 0x53, 0x37, 0x52, 0x00, 0x6C, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5F, 0x0A, 0xE3, 0xFF},
                         biosAttributes(0x01, 0x0F, 0x00, BiosPalette::EgaDefault),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF}};

const PlanarBios::Mode Modes[] = {
    {0x03, Mode03, true, 80, 25, 14, 0x1000, 0x29, 0x30, PlanarCard::DefaultDac::Ega64},
    {0x06, Mode06, false, 80, 25, 8, 0x4000, 0x1E, 0x3F, PlanarCard::DefaultDac::Cga64},
    {0x10, Mode10, false, 80, 25, 14, 0x8000, 0x29, 0x00, PlanarCard::DefaultDac::Ega64},
};

// Highest INT 10h function of the EGA BIOS; later ones return unchanged.
constexpr uint8_t LastEgaFunction = 0x13;
constexpr uint8_t LastEgaPaletteFunction = 0x03;

}  // namespace

const PlanarBios::Mode* EgaBios::findMode(uint8_t number) const { return findIn(Modes, number); }

bool EgaBios::biosHasMode(uint8_t number) const {
  return number <= 0x06 || number == 0x0D || number == 0x0E || number == 0x10;
}

void EgaBios::call(BiosRegs& r) {
  const bool known = r.ah() <= LastEgaFunction && !(r.ah() == 0x10 && r.al() > LastEgaPaletteFunction);
  if (!known) {
    // Functions of later BIOSes (1Ah, 1Bh, VESA...) return with the
    // registers as they were, which is how software tells an EGA.
    machine().logEvent("bios", biosFunctionName(r) + " is not an EGA BIOS function; ignored");
    return;
  }
  if (commonBios(r)) return;
  machine().unsupported(biosFunctionName(r) + " is not modelled on the EGA");
}

}  // namespace pcsim::video
