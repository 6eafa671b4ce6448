// The video BIOS that the EGA and the VGA share: setting a mode from its
// register table (clearing memory, loading the font and default colours,
// recording the mode in the BIOS data area), and the services that work
// the same on both.
#include "pcsim/video/planar_bios.h"

#include "pcsim/video/events.h"
#include "pcsim/video/font.h"
#include "pcsim/video/text_console.h"

namespace pcsim::video {

namespace {

constexpr uint8_t Blank = 0x20, LightGreyOnBlack = 0x07;

}  // namespace

void PlanarBios::powerOn() {
  card_.loadDefaultColours(PlanarCard::DefaultDac::Full256);
  setMode(*findMode(3), false);
}

const PlanarBios::Mode* PlanarBios::findIn(std::span<const Mode> modes, uint8_t number) {
  for (const auto& m : modes)
    if (m.number == number) return &m;
  return nullptr;
}

void PlanarBios::clearMemory(const Mode& mode) {
  // The BIOS clears through the window with all planes enabled, a word of
  // each plane at a time.
  const size_t bytes = card_.videoMemoryBytes();
  machine().spend(bytes / 8);
  const auto planeBytes = static_cast<uint32_t>(bytes / 4);
  for (uint32_t a = 0; a < planeBytes; ++a) {
    card_.planeByte(a, 0) = mode.text ? Blank : 0;
    card_.planeByte(a, 1) = mode.text ? LightGreyOnBlack : 0;
    if (mode.text) continue;
    card_.planeByte(a, 2) = 0;
    card_.planeByte(a, 3) = 0;
  }
}

void PlanarBios::loadFont(int height) {
  machine().spend(256u * static_cast<unsigned>(height));  // a byte of each character's rows
  const Font& font = builtinFont(height);
  const auto planeBytes = static_cast<uint32_t>(card_.videoMemoryBytes() / 4);
  for (uint32_t a = 0; a < planeBytes; ++a) card_.planeByte(a, 2) = 0;
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < height; ++y)
      card_.planeByte(static_cast<uint32_t>(c) * FontBytesPerChar + static_cast<uint32_t>(y), 2) =
          font.row(static_cast<uint8_t>(c), y);
}

void PlanarBios::setMode(const Mode& mode, bool keepMemory) {
  card_.loadRegisters(mode.regs);
  if (!keepMemory) clearMemory(mode);
  if (mode.text) loadFont(mode.charHeight);
  card_.loadDefaultColours(mode.dac);
  mode_ = mode.number;
  ModeRecord record;
  record.mode = mode.number;
  record.columns = mode.columns;
  record.rows = mode.rows;
  record.pageBytes = mode.pageBytes;
  record.crtcPort = card_.colourIo() ? ColourCrtcIndexPort : MonoCrtcIndexPort;
  record.modeControl = mode.modeControl;
  record.colourSelect = mode.colourSelect;
  record.charHeight = mode.charHeight;
  record.cursorStart = card_.crtcRegister(crtc::CursorStart);
  record.cursorEnd = card_.crtcRegister(crtc::CursorEnd);
  record.keptMemory = keepMemory;
  record.egaFields = true;
  recordMode(machine(), record);
  machine().logEvent("mode", "set mode " + hex(mode.number, 2) + (keepMemory ? " keeping memory" : ""));
}

bool PlanarBios::commonBios(BiosRegs& r) {
  constexpr uint8_t KeepMemory = 0x80;
  switch (r.ah()) {
    case 0x00: {
      const uint8_t number = r.al() & ~KeepMemory;
      if (const Mode* m = findMode(number)) setMode(*m, r.al() & KeepMemory);
      else if (biosHasMode(number)) machine().unsupported("video mode " + hex(number, 2) + " is not modelled");
      else machine().logEvent("mode", "mode " + hex(number, 2) + " is not a mode of this card; ignored");
      return true;
    }
    case 0x0F: reportMode(machine(), r, true); return true;
    case 0x10:
      switch (r.al()) {
        case 0x00: card_.writeAttribute(r.bl() & attr::IndexMask, r.bh()); return true;
        case 0x01: card_.writeAttribute(attr::Overscan, r.bh()); return true;
        case 0x02:
          for (uint8_t i = 0; i <= attr::PaletteCount; ++i)
            card_.writeAttribute(i < attr::PaletteCount ? i : attr::Overscan,
                                 machine().readMemory(linearAddress(r.es, static_cast<uint16_t>(r.dx + i))));
          return true;
        case 0x03:
          card_.writeAttribute(attr::ModeControl,
                               static_cast<uint8_t>((card_.attribute(attr::ModeControl) & ~attr::Blink) |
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
    default: return textConsoleBios(card_, machine(), r);
  }
}

}  // namespace pcsim::video
