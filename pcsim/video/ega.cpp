#include "pcsim/video/ega.h"

#include "pcsim/video/colour.h"
#include "pcsim/video/ega_bios.h"

namespace pcsim::video {

namespace {

constexpr size_t EgaMemory = 256 * 1024;
constexpr size_t EgaRomSize = 16 * 1024;
constexpr uint8_t NegativeVerticalSync = 0x80;

}  // namespace

EgaCard::EgaCard() : PlanarCard(Family::Ega, EgaMemory), rom_(EgaRomSize, 0) {
  rom_[0] = 0x55;
  rom_[1] = 0xAA;
  rom_[2] = static_cast<uint8_t>(EgaRomSize / 512);
  rom_[3] = 0xCB;
  installBios(std::make_unique<EgaBios>(*this));
}

Rgb EgaCard::outputColour(uint8_t value) const {
  if (miscOutput() & NegativeVerticalSync) return egaColour(value);
  constexpr uint8_t IntensityLine = 0x10, IrgbIntensity = 0x08;
  return cgaColour(static_cast<uint8_t>((value & 0x07) | ((value & IntensityLine) ? IrgbIntensity : 0)));
}

bool EgaCard::ownsPort(uint16_t p) const {
  // The EGA decodes no DAC: 3C6h..3C9h belong to nobody.
  if (p >= port::PelMask && p <= port::DacData) return false;
  return PlanarCard::ownsPort(p);
}

uint8_t EgaCard::in8(uint16_t p) {
  const uint16_t crtcData = colourIo() ? port::ColourCrtcData : port::MonoCrtcData;
  if (p == crtcData && crtcIndex() >= crtc::StartHigh && crtcIndex() <= crtc::CursorLow) return readCrtcData();
  return PlanarCard::in8(p);
}

}  // namespace pcsim::video
