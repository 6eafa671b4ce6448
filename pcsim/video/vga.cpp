#include "pcsim/video/vga.h"

#include "pcsim/video/vga_bios.h"

namespace pcsim::video {

VgaCard::VgaCard(size_t videoMemoryBytes) : PlanarCard(Family::Vga, videoMemoryBytes), rom_(RomSize, 0) {
  VgaBios::writeRom(rom_);
  installBios(std::make_unique<VgaBios>(*this));
}

void VgaCard::setDac(uint8_t index, DacEntry e) {
  constexpr uint8_t SixBits = 0x3F;
  dac_[index] = {static_cast<uint8_t>(e.red & SixBits), static_cast<uint8_t>(e.green & SixBits),
                 static_cast<uint8_t>(e.blue & SixBits)};
}

Rgb VgaCard::outputColour(uint8_t value) const {
  const DacEntry e = dac_[value & pelMask_];
  return fromDac(e.red, e.green, e.blue);
}

void VgaCard::loadDefaultColours(DefaultDac which) {
  pelMask_ = 0xFF;
  if (which == DefaultDac::Full256) {
    dac_ = defaultDac256();
    return;
  }
  const auto table = which == DefaultDac::Cga64    ? cgaCompatibleDac()
                     : which == DefaultDac::Mono64 ? monochromeDac()
                                                   : egaCompatibleDac();
  std::copy(table.begin(), table.end(), dac_.begin());
}

uint8_t VgaCard::in8(uint16_t p) {
  const uint16_t crtcData = colourIo() ? port::ColourCrtcData : port::MonoCrtcData;
  const uint16_t crtcIndexPort = colourIo() ? port::ColourCrtcIndex : port::MonoCrtcIndex;
  constexpr uint8_t DacStateReading = 0x03, DacStateWriting = 0x00;
  switch (p) {
    case port::AttributeIndexData: return attributeIndexState();
    case port::AttributeRead: return readAttributeData();
    case port::VideoEnable: return 0x01;
    case port::SequencerIndex: return sequencerIndex();
    case port::SequencerData: return readSequencerData();
    case port::PelMask: return pelMask_;
    case port::DacReadIndex: return dacReading_ ? DacStateReading : DacStateWriting;
    case port::DacWriteIndex: return dacWriteIndex_;
    case port::DacData: return readDacData();
    case port::FeatureRead: return 0x00;
    case port::MiscRead: return miscOutput();
    case port::GraphicsIndex: return graphicsIndex();
    case port::GraphicsData: return readGraphicsData();
    default: break;
  }
  if (p == crtcIndexPort) return crtcIndex();
  if (p == crtcData) return readCrtcData();
  return PlanarCard::in8(p);
}

void VgaCard::out8(uint16_t p, uint8_t value) {
  switch (p) {
    case port::VideoEnable: logPort(p, value, "video subsystem enable"); return;
    case port::PelMask:
      pelMask_ = value;
      logPort(p, value, "DAC pel mask");
      return;
    case port::DacReadIndex:
      dacReadIndex_ = value;
      dacComponent_ = 0;
      dacReading_ = true;
      logPort(p, value, "DAC read index");
      return;
    case port::DacWriteIndex:
      dacWriteIndex_ = value;
      dacComponent_ = 0;
      dacReading_ = false;
      logPort(p, value, "DAC write index");
      return;
    case port::DacData: writeDacData(value); return;
    default: PlanarCard::out8(p, value);
  }
}

// The DAC takes red, green and blue in turn, 6 bits each; after the third
// the entry is stored and the index moves on to the next entry.
void VgaCard::writeDacData(uint8_t value) {
  logPort(port::DacData, value, [&] { return "DAC data, entry " + std::to_string(dacWriteIndex_); });
  pending_[static_cast<size_t>(dacComponent_)] = value & 0x3F;
  if (++dacComponent_ < 3) return;
  dac_[dacWriteIndex_++] = {pending_[0], pending_[1], pending_[2]};
  dacComponent_ = 0;
}

uint8_t VgaCard::readDacData() {
  const DacEntry e = dac_[dacReadIndex_];
  const uint8_t v = dacComponent_ == 0 ? e.red : dacComponent_ == 1 ? e.green : e.blue;
  if (++dacComponent_ == 3) {
    dacComponent_ = 0;
    ++dacReadIndex_;
  }
  return v;
}

}  // namespace pcsim::video
