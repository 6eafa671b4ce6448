// The video BIOS that the EGA and the VGA share: setting a mode from its
// register table (clearing memory, loading the font and default colours,
// recording the mode in the BIOS data area), and the services that work
// the same on both.
#include "pcsim/video/planar.h"

#include "pcsim/video/events.h"
#include "pcsim/video/font.h"
#include "pcsim/video/text_console.h"

namespace pcsim::video {

namespace {

constexpr uint8_t Blank = 0x20, LightGreyOnBlack = 0x07;

}  // namespace

const PlanarCard::BiosMode* PlanarCard::findIn(std::span<const BiosMode> modes, uint8_t number) {
  for (const auto& m : modes)
    if (m.number == number) return &m;
  return nullptr;
}

void PlanarCard::clearMemory(const BiosMode& mode) {
  // The BIOS clears through the window with all planes enabled, a word of
  // each plane at a time.
  machine_->spend(vram_.size() / 8);
  if (!mode.text) {
    std::fill(vram_.begin(), vram_.end(), 0);
    return;
  }
  for (size_t a = 0; a < vram_.size(); a += 4) {
    vram_[a] = Blank;
    vram_[a + 1] = LightGreyOnBlack;
  }
}

void PlanarCard::loadFont(int height) {
  machine_->spend(256u * static_cast<unsigned>(height));  // a byte of each character's rows
  const Font& font = builtinFont(height);
  for (uint32_t a = 0; a <= planeMask_; ++a) vram_[a * 4 + 2] = 0;
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < height; ++y)
      vram_[(static_cast<uint32_t>(c) * FontBytesPerChar + static_cast<uint32_t>(y)) * 4 + 2] =
          font.row(static_cast<uint8_t>(c), y);
}

void PlanarCard::setMode(const BiosMode& mode, bool keepMemory) {
  loadRegisters(mode.regs);
  if (!keepMemory) clearMemory(mode);
  if (mode.text) loadFont(mode.charHeight);
  loadDefaultColours(mode.dac);
  mode_ = mode.number;
  ModeRecord record;
  record.mode = mode.number;
  record.columns = mode.columns;
  record.rows = mode.rows;
  record.pageBytes = mode.pageBytes;
  record.crtcPort = colourIo() ? ColourCrtcIndexPort : MonoCrtcIndexPort;
  record.modeControl = mode.modeControl;
  record.colourSelect = mode.colourSelect;
  record.charHeight = mode.charHeight;
  record.cursorStart = crtc_[crtc::CursorStart];
  record.cursorEnd = crtc_[crtc::CursorEnd];
  record.keptMemory = keepMemory;
  record.egaFields = true;
  recordMode(*machine_, record);
  machine_->logEvent("mode", "set mode " + hex2(mode.number) + (keepMemory ? " keeping memory" : ""));
}

bool PlanarCard::commonBios(BiosRegs& r) {
  constexpr uint8_t KeepMemory = 0x80;
  switch (r.ah()) {
    case 0x00: {
      const uint8_t number = r.al() & ~KeepMemory;
      if (const BiosMode* m = findMode(number)) setMode(*m, r.al() & KeepMemory);
      else if (biosHasMode(number)) machine_->unsupported("video mode " + hex2(number) + " is not modelled");
      else machine_->logEvent("mode", "mode " + hex2(number) + " is not a mode of this card; ignored");
      return true;
    }
    case 0x0F:
      reportMode(*machine_, r, true);
      return true;
    case 0x10:
      switch (r.al()) {
        case 0x00: writeAttribute(r.bl() & attr::IndexMask, r.bh()); return true;
        case 0x01: writeAttribute(attr::Overscan, r.bh()); return true;
        case 0x02:
          for (uint8_t i = 0; i <= attr::PaletteCount; ++i)
            writeAttribute(i < attr::PaletteCount ? i : attr::Overscan,
                           machine_->readMemory(linearAddress(r.es, static_cast<uint16_t>(r.dx + i))));
          return true;
        case 0x03:
          writeAttribute(attr::ModeControl, static_cast<uint8_t>((attr_[attr::ModeControl] & ~attr::Blink) |
                                                                 (r.bl() ? attr::Blink : 0)));
          return true;
        default: return false;
      }
    case 0x12:
      if (r.bl() != 0x10) return false;
      // EGA information: colour display, 256 KB, no feature bits, the
      // switches of an enhanced colour display.
      r.bx = 0x0003;
      r.cx = 0x0009;
      return true;
    default: return textConsoleBios(*this, *machine_, r);
  }
}

}  // namespace pcsim::video
