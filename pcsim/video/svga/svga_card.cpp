#include "pcsim/video/svga/svga_card.h"

#include "pcsim/video/events.h"
#include "pcsim/video/text_cells.h"

namespace pcsim::video::svga {

namespace {

std::string bankText(uint32_t offset) {
  std::string text = std::to_string(offset / BankBytes);
  if (const uint32_t within = offset % BankBytes) text += " + " + hex(within);
  return text;
}

}  // namespace

std::string bankEventText(uint32_t readOffset, uint32_t writeOffset) {
  if (readOffset == writeOffset) return "bank <- " + bankText(writeOffset);
  return "bank <- read " + bankText(readOffset) + ", write " + bankText(writeOffset);
}

SvgaCard::SvgaCard(size_t memoryBytes, std::optional<PlanarBios::Mode> chipMode) : VgaCard(memoryBytes) {
  installBios(std::make_unique<SvgaBios>(*this, std::move(chipMode)));
}

PlanarCard::PlaneAddress SvgaCard::chain4Address(uint32_t offset) const {
  if (!extended_) return VgaCard::chain4Address(offset);
  return {static_cast<int>(offset & 3), offset >> 2};
}

void SvgaCard::selectBanks(uint32_t readOffset, uint32_t writeOffset) {
  readOffset_ = readOffset;
  writeOffset_ = writeOffset;
  logEventOnDemand(machine(), "bank", [&] { return bankEventText(readOffset, writeOffset); });
}

void SvgaCard::resetForModeSet(bool extended) {
  extended_ = extended;
  readOffset_ = writeOffset_ = 0;
}

Image SvgaCard::render() const { return extended_ ? renderExtended() : VgaCard::render(); }

Image SvgaCard::renderExtended() const {
  const uint8_t overflow = crtcRegister(crtc::Overflow);
  constexpr uint8_t DisplayEndBit8 = 0x02, DisplayEndBit9 = 0x40;
  const int lines = (crtcRegister(crtc::VerticalDisplayEnd) | ((overflow & DisplayEndBit8) ? 0x100 : 0) |
                     ((overflow & DisplayEndBit9) ? 0x200 : 0)) +
                    1;
  const uint8_t maxScan = crtcRegister(crtc::MaxScanLine);
  const int scansPerRow = ((maxScan & 0x1F) + 1) * ((maxScan & crtc::DoubleScan) ? 2 : 1);
  constexpr int PixelsPerCharacter = 8, BytesPerPlaneAddress = 4, BytesPerOffsetUnit = 8;
  Image image = Image((crtcRegister(crtc::HorizontalDisplayEnd) + 1) * PixelsPerCharacter, lines / scansPerRow);

  const bool screenOff = sequencer(seq::ClockingMode) & seq::ScreenOff;
  if (screenOff || !(attributeIndexState() & attr::PaletteAddressSource)) return image;

  const uint32_t startAddress =
      static_cast<uint32_t>((crtcRegister(crtc::StartHigh) << 8) | crtcRegister(crtc::StartLow)) |
      (displayStartHigh() << 16);
  const uint32_t start = startAddress * BytesPerPlaneAddress;
  const uint32_t pitch = static_cast<uint32_t>(crtcRegister(crtc::Offset)) * BytesPerOffsetUnit;
  for (int y = 0; y < image.height; ++y) {
    Rgb* out = &image.pixels[static_cast<size_t>(y) * image.width];
    const uint32_t row = start + static_cast<uint32_t>(y) * pitch;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = row + static_cast<uint32_t>(x);
      const PlaneAddress at = chain4Address(pixel);
      const uint8_t b = planeByte(at.address, at.plane);
      // In 8-bit pel mode each nibble still passes the attribute palette.
      const auto v = static_cast<uint8_t>(((attribute(b >> 4) & 0x0F) << 4) | (attribute(b & 0x0F) & 0x0F));
      out[x] = outputColour(v);
    }
  }
  return image;
}

// ------------------------------------------------------------------ ROM

void SvgaCard::putRomText(uint16_t offset, std::string_view text) {
  auto& rom = romBytes();
  std::copy(text.begin(), text.end(), rom.begin() + offset);
}

void SvgaCard::putRomWord(uint16_t offset, uint16_t value) {
  auto& rom = romBytes();
  rom[offset] = static_cast<uint8_t>(value);
  rom[offset + 1u] = static_cast<uint8_t>(value >> 8);
}

void SvgaCard::sealRom() {
  auto& rom = romBytes();
  rom.back() = 0;
  uint8_t sum = 0;
  for (uint8_t b : rom) sum = static_cast<uint8_t>(sum + b);
  rom.back() = static_cast<uint8_t>(-sum);
}

}  // namespace pcsim::video::svga
