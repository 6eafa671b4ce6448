// The VGA's BIOS: the register tables of its modes, the option ROM with
// the static functionality table, and its INT 10h service (DAC
// palette, display combination, state information, and the planar BIOS
// for the rest).
#include "pcsim/video/vga_bios.h"

#include <cstring>

#include "pcsim/video/events.h"

namespace pcsim::video {

namespace {

using RegisterSet = PlanarCard::RegisterSet;

// The register values the VGA BIOS programs for each mode.
const RegisterSet Mode03{0x67,
                         {0x03, 0x00, 0x03, 0x00, 0x02},
                         {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
                          0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
                         biosAttributes(0x0C, 0x0F, 0x08, BiosPalette::EgaDefault),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF}};
// Mode 07h as the VGA BIOS sets it on any display: the 720x400 text of
// mode 03h at the monochrome ports (3B4h) and window (B0000h), with the
// attribute controller's monochrome attributes (underline at scan line 15)
// and a grey DAC.
const RegisterSet Mode07{0x66,
                         {0x03, 0x00, 0x03, 0x00, 0x02},
                         {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
                          0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x0F, 0x96, 0xB9, 0xA3, 0xFF},
                         biosAttributes(0x0E, 0x0F, 0x08, BiosPalette::Monochrome),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0A, 0x00, 0xFF}};
const RegisterSet Mode06{0x63,
                         {0x03, 0x01, 0x01, 0x00, 0x06},
                         {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0xC1, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x00, 0x96, 0xB9, 0xC2, 0xFF},
                         biosAttributes(0x01, 0x01, 0x00, BiosPalette::CgaWhiteOnBlack),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x00, 0xFF}};
const RegisterSet Mode10{0xA3,
                         {0x03, 0x01, 0x0F, 0x00, 0x06},
                         {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28, 0x0F, 0x63, 0xBA, 0xE3, 0xFF},
                         biosAttributes(0x01, 0x0F, 0x00, BiosPalette::EgaDefault),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF}};
const RegisterSet Mode12{0xE3,
                         {0x03, 0x01, 0x0F, 0x00, 0x06},
                         {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
                         biosAttributes(0x01, 0x0F, 0x00, BiosPalette::EgaDefault),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF}};
const RegisterSet Mode13{0x63,
                         {0x03, 0x01, 0x0F, 0x00, 0x0E},
                         {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
                         biosAttributes(0x41, 0x0F, 0x00, BiosPalette::Identity),
                         {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF}};

using Dac = PlanarCard::DefaultDac;
const PlanarBios::Mode Modes[] = {
    {0x03, Mode03, true, 80, 25, 16, 0x1000, 0x29, 0x30, Dac::Ega64},
    {0x06, Mode06, false, 80, 25, 8, 0x4000, 0x1E, 0x3F, Dac::Cga64},
    {0x07, Mode07, true, 80, 25, 16, 0x1000, 0x29, 0x30, Dac::Mono64},
    {0x10, Mode10, false, 80, 25, 14, 0x8000, 0x29, 0x00, Dac::Ega64},
    {0x12, Mode12, false, 80, 30, 16, 0xA000, 0x29, 0x00, Dac::Ega64},
    {0x13, Mode13, false, 40, 25, 8, 0xFA00, 0x29, 0x00, Dac::Full256},
};

// Display combination codes: a VGA with an analogue colour display, and
// none (there is no second adapter).
constexpr uint8_t VgaColourDisplay = 0x08;
constexpr uint8_t NoDisplay = 0x00;

// State information (function 1Bh) of each mode: colours, pages, and the
// scan-line code (0 = 200, 1 = 350, 2 = 400, 3 = 480 lines).
struct ModeFacts {
  uint8_t mode;
  uint16_t colours;
  uint8_t pages;
  uint8_t scanLines;
};
constexpr ModeFacts Facts[] = {{0x03, 16, 8, 2}, {0x06, 2, 1, 0},  {0x07, 0, 8, 2},
                               {0x10, 16, 2, 1}, {0x12, 16, 1, 3}, {0x13, 256, 1, 0}};

constexpr size_t StateBufferBytes = 64;
namespace state {
constexpr size_t FunctionalityPointer = 0x00, Mode = 0x04, Columns = 0x05, PageBytes = 0x07, PageStart = 0x09,
                 Cursors = 0x0B, CursorEnd = 0x1B, CursorStart = 0x1C, ActivePage = 0x1D, CrtcPort = 0x1E,
                 ModeControl = 0x20, ColourSelect = 0x21, Rows = 0x22, CharHeight = 0x23, ActiveDisplay = 0x25,
                 AlternateDisplay = 0x26, Colours = 0x27, Pages = 0x29, ScanLines = 0x2A, MiscFlags = 0x2D,
                 VideoMemory = 0x31;
}
constexpr uint8_t MemoryCode256K = 3;

}  // namespace

void VgaBios::writeRom(std::vector<uint8_t>& rom) {
  // Option ROM header: signature, size in 512-byte blocks, and the IBM
  // compatibility text that programs look for at offset 1Eh.
  rom[0] = 0x55;
  rom[1] = 0xAA;
  rom[2] = static_cast<uint8_t>(rom.size() / 512);
  rom[3] = 0xCB;  // RETF: initialisation is done by the simulator
  constexpr char Compatible[] = "IBM VGA Compatible";
  std::memcpy(&rom[0x1E], Compatible, sizeof Compatible - 1);
  // Static functionality table (function 1Bh points at it): the modes the
  // BIOS sets (bit n of byte 0 = mode n, byte 1 = modes 8..0Fh, byte 2 =
  // 10h..17h), scan lines 200/350/400, 8 font blocks of which 2 active.
  uint8_t* table = &rom[VgaCard::StaticFunctionalityOffset];
  for (const auto& m : Modes) table[m.number / 8] |= static_cast<uint8_t>(1u << (m.number % 8));
  table[7] = 0x07;
  table[8] = 8;
  table[9] = 2;
}

const PlanarBios::Mode* VgaBios::findMode(uint8_t number) const { return findIn(Modes, number); }

bool VgaBios::biosHasMode(uint8_t number) const { return number <= 0x07 || (number >= 0x0D && number <= 0x13); }

void VgaBios::writeStateInformation(const BiosRegs& r) {
  MachineServices& m = machine();
  std::array<uint8_t, StateBufferBytes> b{};
  auto put16 = [&](size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(state::FunctionalityPointer, VgaCard::StaticFunctionalityOffset);
  put16(state::FunctionalityPointer + 2, VideoBiosSegment);
  b[state::Mode] = m.readMemory(bda::VideoMode);
  put16(state::Columns, readWord(m, bda::Columns));
  put16(state::PageBytes, readWord(m, bda::PageBytes));
  put16(state::PageStart, readWord(m, bda::PageStart));
  for (size_t i = 0; i < 16; ++i) b[state::Cursors + i] = m.readMemory(bda::CursorPositions + static_cast<uint32_t>(i));
  b[state::CursorEnd] = m.readMemory(bda::CursorShape);
  b[state::CursorStart] = m.readMemory(bda::CursorShape + 1);
  b[state::ActivePage] = m.readMemory(bda::ActivePage);
  put16(state::CrtcPort, readWord(m, bda::CrtcPort));
  b[state::ModeControl] = m.readMemory(bda::ModeControl);
  b[state::ColourSelect] = m.readMemory(bda::ColourSelect);
  b[state::Rows] = static_cast<uint8_t>(m.readMemory(bda::RowsMinusOne) + 1);
  put16(state::CharHeight, readWord(m, bda::CharHeight));
  b[state::ActiveDisplay] = VgaColourDisplay;
  b[state::AlternateDisplay] = NoDisplay;
  for (const auto& f : Facts)
    if (f.mode == mode()) {
      put16(state::Colours, f.colours);
      b[state::Pages] = f.pages;
      b[state::ScanLines] = f.scanLines;
    }
  constexpr uint8_t BlinkFlag = 0x20;
  b[state::MiscFlags] = (vga_.attribute(attr::ModeControl) & attr::Blink) ? BlinkFlag : 0;
  b[state::VideoMemory] = MemoryCode256K;
  m.spend(b.size());
  for (size_t i = 0; i < b.size(); ++i) m.writeMemory(linearAddress(r.es, static_cast<uint16_t>(r.di + i)), b[i]);
}

void VgaBios::call(BiosRegs& r) {
  MachineServices& m = machine();
  if (r.ah() == 0x10) {
    switch (r.al()) {
      case 0x07:
        // The BIOS puts BL in the attribute controller's 5-bit index and
        // reads the data port, whatever the register.
        r.bx = static_cast<uint16_t>((r.bx & 0x00FF) | (vga_.readAttribute(r.bl() & attr::IndexMask) << 8));
        return;
      case 0x08: r.bx = static_cast<uint16_t>((r.bx & 0x00FF) | (vga_.attribute(attr::Overscan) << 8)); return;
      case 0x10: vga_.setDac(r.bl(), {r.dh(), r.ch(), r.cl()}); return;
      case 0x12:
        m.spend(3u * r.cx);  // three data port writes an entry
        for (uint16_t i = 0; i < r.cx; ++i) {
          const uint32_t at = linearAddress(r.es, static_cast<uint16_t>(r.dx + 3 * i));
          vga_.setDac(static_cast<uint8_t>(r.bx + i), {m.readMemory(at), m.readMemory(at + 1), m.readMemory(at + 2)});
        }
        return;
      case 0x15: {
        const DacEntry e = vga_.dac(r.bl());
        r.dx = static_cast<uint16_t>((r.dx & 0x00FF) | (e.red << 8));
        r.cx = static_cast<uint16_t>((e.green << 8) | e.blue);
        return;
      }
      case 0x17:
        m.spend(3u * r.cx);
        for (uint16_t i = 0; i < r.cx; ++i) {
          const DacEntry e = vga_.dac(static_cast<uint8_t>(r.bx + i));
          const uint32_t at = linearAddress(r.es, static_cast<uint16_t>(r.dx + 3 * i));
          m.writeMemory(at, e.red);
          m.writeMemory(at + 1, e.green);
          m.writeMemory(at + 2, e.blue);
        }
        return;
      default: break;
    }
  }
  if (r.ax == 0x1A00) {
    r.setAl(0x1A);
    r.bx = VgaColourDisplay;
    return;
  }
  if (r.ah() == 0x1B && r.bx == 0) {
    writeStateInformation(r);
    r.setAl(0x1B);
    return;
  }
  if (commonBios(r)) return;
  // The VESA BIOS extension: the IBM VGA BIOS has none and, like any BIOS
  // for a function it lacks, returns with AX as it was called.
  if (r.ah() == 0x4F) return;
  m.unsupported(biosFunctionName(r) + " is not modelled on the VGA");
}

}  // namespace pcsim::video
