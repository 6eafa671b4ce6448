#include "pcsim/video/planar.h"

#include "pcsim/video/events.h"
#include "pcsim/video/font.h"
#include "pcsim/video/text_cells.h"
#include "pcsim/video/text_console.h"

namespace pcsim::video {

namespace {

constexpr const char* SequencerNames[seq::Count] = {"reset", "clocking mode", "map mask",
                                                    "character map select", "memory mode"};
constexpr const char* GraphicsNames[gc::Count] = {"set/reset", "enable set/reset", "colour compare",
                                                  "data rotate", "read map select", "mode",
                                                  "miscellaneous", "colour don't care", "bit mask"};
constexpr const char* CrtcNames[crtc::Count] = {
    "horizontal total", "horizontal display end", "start horizontal blanking", "end horizontal blanking",
    "start horizontal retrace", "end horizontal retrace", "vertical total", "overflow", "preset row scan",
    "maximum scan line", "cursor start", "cursor end", "start address high", "start address low",
    "cursor location high", "cursor location low", "vertical retrace start", "vertical retrace end",
    "vertical display end", "offset", "underline location", "start vertical blanking",
    "end vertical blanking", "mode control", "line compare"};

std::string attributeName(uint8_t index) {
  if (index < attr::PaletteCount) return "palette " + std::to_string(index);
  constexpr const char* Names[] = {"mode control", "overscan colour", "colour plane enable",
                                   "horizontal pel panning", "colour select"};
  return index < attr::Count ? Names[index - attr::PaletteCount] : "register " + hex2(index);
}

std::string indexedName(const char* const* names, uint8_t count, uint8_t index) {
  return index < count ? names[index] : "register " + hex2(index);
}

constexpr uint32_t WindowBase[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
constexpr uint32_t WindowSize[4] = {0x20000, 0x10000, 0x08000, 0x08000};
constexpr uint8_t MemoryMapShift = 2, MemoryMapMask = 0x03;

constexpr uint8_t Blank = 0x20, LightGreyOnBlack = 0x07;
constexpr int FontBytesPerChar = 32;

uint8_t rotateRight(uint8_t v, int n) {
  n &= 7;
  return static_cast<uint8_t>((v >> n) | (v << ((8 - n) & 7)));
}

}  // namespace

PlanarCard::PlanarCard(Family family, size_t videoMemoryBytes)
    : family_(family), vram_(videoMemoryBytes, 0), planeMask_(static_cast<uint32_t>(videoMemoryBytes / 4 - 1)) {}

void PlanarCard::attach(MachineServices& machine) {
  machine_ = &machine;
  loadDefaultColours(DefaultDac::Full256);
  setMode(*findMode(3), false);
}

// ---------------------------------------------------------------- ports

bool PlanarCard::crtcPort(uint16_t p) const {
  const uint16_t base = colourIo() ? port::ColourCrtcIndex : port::MonoCrtcIndex;
  return p == base || p == base + 1 || p == statusPort();
}

bool PlanarCard::ownsPort(uint16_t p) const {
  return (p >= port::AttributeIndexData && p <= port::GraphicsData) || crtcPort(p);
}

void PlanarCard::logPort(uint16_t p, uint8_t value, const std::string& what) {
  logPortWrite(*machine_, p, value, what);
}

uint8_t PlanarCard::readStatus() {
  attrExpectsData_ = false;
  const RasterTiming t = timing();
  const double now = machine_->seconds();
  constexpr uint8_t DisplayDisabled = 0x01, VerticalRetrace = 0x08;
  uint8_t v = 0;
  if (t.blanking(now)) v |= DisplayDisabled;
  if (t.inVerticalSync(now)) v |= VerticalRetrace;
  return v;
}

uint8_t PlanarCard::in8(uint16_t p) {
  if (crtcPort(p) && p == statusPort()) return readStatus();
  if (p == port::MiscWrite) return 0x10;  // input status 0: switch sense high, no retrace interrupt
  return 0xFF;  // everything else is write-only on the EGA; the VGA reads its registers itself
}

void PlanarCard::out8(uint16_t p, uint8_t value) {
  const uint16_t crtcBase = colourIo() ? port::ColourCrtcIndex : port::MonoCrtcIndex;
  switch (p) {
    case port::AttributeIndexData: writeAttributePort(value); return;
    case port::MiscWrite:
      misc_ = value;
      logPort(p, value, "miscellaneous output");
      return;
    case port::SequencerIndex:
      seqIndex_ = value;
      logPort(p, value, "sequencer index");
      return;
    case port::SequencerData: writeSequencer(value); return;
    case port::GraphicsIndex:
      gcIndex_ = value;
      logPort(p, value, "graphics controller index");
      return;
    case port::GraphicsData: writeGraphics(value); return;
    default: break;
  }
  if (!crtcPort(p)) return;
  if (p == crtcBase) {
    crtcIndex_ = value;
    logPort(p, value, "CRTC index");
  } else if (p == crtcBase + 1) {
    writeCrtc(value);
  } else {
    logPort(p, value, "feature control");
  }
}

void PlanarCard::writeSequencer(uint8_t value) {
  logPort(port::SequencerData, value, "sequencer " + indexedName(SequencerNames, seq::Count, seqIndex_));
  if (seqIndex_ < seq::Count) seq_[seqIndex_] = value;
  else writeExtended(Block::Sequencer, seqIndex_, value);
}

void PlanarCard::writeGraphics(uint8_t value) {
  logPort(port::GraphicsData, value,
          "graphics controller " + indexedName(GraphicsNames, gc::Count, gcIndex_));
  if (gcIndex_ < gc::Count) gc_[gcIndex_] = value;
  else writeExtended(Block::Graphics, gcIndex_, value);
}

void PlanarCard::writeCrtc(uint8_t value) {
  const uint16_t p = colourIo() ? port::ColourCrtcData : port::MonoCrtcData;
  logPort(p, value, "CRTC " + indexedName(CrtcNames, crtc::Count, crtcIndex_));
  if (crtcIndex_ >= crtc::Count) {
    writeExtended(Block::Crtc, crtcIndex_, value);
    return;
  }
  // On the VGA, bit 7 of the vertical retrace end register write-protects
  // registers 0..7, all but the line compare bit 8 in the overflow register.
  if (isVga() && (crtc_[crtc::VerticalRetraceEnd] & crtc::Protect) && crtcIndex_ <= crtc::Overflow) {
    constexpr uint8_t LineCompareBit8 = 0x10;
    if (crtcIndex_ == crtc::Overflow)
      crtc_[crtc::Overflow] = static_cast<uint8_t>((crtc_[crtc::Overflow] & ~LineCompareBit8) | (value & LineCompareBit8));
    return;
  }
  crtc_[crtcIndex_] = value;
}

void PlanarCard::writeAttribute(uint8_t index, uint8_t value) {
  if (index < attr::Count) attr_[index] = value;
  else writeExtended(Block::Attribute, index, value);
}

void PlanarCard::writeAttributePort(uint8_t value) {
  if (!attrExpectsData_) {
    attrIndex_ = value & attr::IndexMask;
    paletteSource_ = value & attr::PaletteAddressSource;
    logPort(port::AttributeIndexData, value, "attribute index");
  } else {
    logPort(port::AttributeIndexData, value, "attribute " + attributeName(attrIndex_));
    writeAttribute(attrIndex_, value);
  }
  attrExpectsData_ = !attrExpectsData_;
}

uint8_t PlanarCard::readSequencerData() const {
  if (seqIndex_ < seq::Count) return seq_[seqIndex_];
  return readExtended(Block::Sequencer, seqIndex_).value_or(0x00);
}
uint8_t PlanarCard::readGraphicsData() const {
  if (gcIndex_ < gc::Count) return gc_[gcIndex_];
  return readExtended(Block::Graphics, gcIndex_).value_or(0x00);
}
uint8_t PlanarCard::readAttributeData() const { return readAttribute(attrIndex_); }
uint8_t PlanarCard::readAttribute(uint8_t index) const {
  if (index < attr::Count) return attr_[index];
  return readExtended(Block::Attribute, index).value_or(0x00);
}
uint8_t PlanarCard::readCrtcData() const {
  if (crtcIndex_ < crtc::Count) return crtc_[crtcIndex_];
  return readExtended(Block::Crtc, crtcIndex_).value_or(0x00);
}

void PlanarCard::loadRegisters(const RegisterSet& r) {
  misc_ = r.misc;
  seq_ = r.seq;
  crtc_ = r.crtc;
  attr_ = r.attr;
  gc_ = r.gc;
  attrExpectsData_ = false;
  paletteSource_ = true;
}

// --------------------------------------------------------------- memory

bool PlanarCard::windowOffset(uint32_t linear, uint32_t& offset) const {
  if (!(misc_ & misc::RamEnable)) return false;
  const uint8_t map = (gc_[gc::Misc] >> MemoryMapShift) & MemoryMapMask;
  if (linear < WindowBase[map] || linear >= WindowBase[map] + WindowSize[map]) return false;
  offset = linear - WindowBase[map];
  return true;
}

bool PlanarCard::writeVideo(uint32_t linear, uint8_t value) {
  uint32_t offset;
  if (!windowOffset(linear, offset)) return false;
  offset += bankOffset(true);
  uint8_t planes = 0x0F;
  uint32_t address = offset;
  if (isVga() && (seq_[seq::MemoryMode] & seq::Chain4)) {
    // Chain 4: the two low address bits pick the plane.
    const PlaneAddress target = chain4Address(offset);
    planes = static_cast<uint8_t>(1u << target.plane);
    address = target.address;
  } else if (!(seq_[seq::MemoryMode] & seq::OddEvenDisable)) {
    planes = (offset & 1) ? 0x0A : 0x05;
    address = offset & ~1u;
  }
  writePlanes(address, planes & seq_[seq::MapMask], value);
  return true;
}

void PlanarCard::writePlanes(uint32_t address, uint8_t planes, uint8_t value) {
  const uint8_t writeMode = gc_[gc::Mode] & 0x03;
  const uint8_t rotated = rotateRight(value, gc_[gc::DataRotate] & 0x07);
  const uint8_t function = (gc_[gc::DataRotate] >> 3) & 0x03;
  uint8_t mask = gc_[gc::BitMask];
  if (writeMode == 3) mask &= rotated;
  address &= planeMask_;
  for (int p = 0; p < 4; ++p) {
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    const uint8_t setReset = (gc_[gc::SetReset] & bit) ? 0xFF : 0x00;
    uint8_t data;
    switch (writeMode) {
      case 0: data = (gc_[gc::EnableSetReset] & bit) ? setReset : rotated; break;
      case 1: data = latch_[p]; break;
      case 2: data = (value & bit) ? 0xFF : 0x00; break;
      default: data = setReset; break;
    }
    if (writeMode != 1) {
      switch (function) {
        case 1: data &= latch_[p]; break;
        case 2: data |= latch_[p]; break;
        case 3: data ^= latch_[p]; break;
        default: break;
      }
      data = static_cast<uint8_t>((data & mask) | (latch_[p] & ~mask));
    }
    if (planes & bit) vram_[address * 4 + p] = data;
  }
}

bool PlanarCard::readVideo(uint32_t linear, uint8_t& value) {
  uint32_t offset;
  if (!windowOffset(linear, offset)) return false;
  offset += bankOffset(false);
  int readPlane = gc_[gc::ReadMapSelect] & 0x03;
  uint32_t address = offset;
  if (isVga() && (seq_[seq::MemoryMode] & seq::Chain4)) {
    const PlaneAddress source = chain4Address(offset);
    readPlane = source.plane;
    address = source.address;
  } else if (gc_[gc::Mode] & gc::HostOddEven) {
    readPlane = (readPlane & 2) | static_cast<int>(offset & 1);
    address = offset & ~1u;
  }
  for (int p = 0; p < 4; ++p) latch_[p] = plane(address, p);
  if (!(gc_[gc::Mode] & gc::ReadModeCompare)) {
    value = latch_[readPlane];
    return true;
  }
  // Read mode 1: a bit is set where every plane that takes part matches
  // the colour compare register.
  uint8_t differs = 0;
  for (int p = 0; p < 4; ++p) {
    if (!(gc_[gc::ColourDontCare] & (1u << p))) continue;
    const uint8_t want = (gc_[gc::ColourCompare] & (1u << p)) ? 0xFF : 0x00;
    differs = static_cast<uint8_t>(differs | (latch_[p] ^ want));
  }
  value = static_cast<uint8_t>(~differs);
  return true;
}

// --------------------------------------------------------------- timing

double PlanarCard::dotClockHz(int select) const {
  constexpr double Vga[2] = {25.175e6, 28.322e6}, Ega[2] = {14.318e6, 16.257e6};
  return (isVga() ? Vga : Ega)[select & 1];
}

struct PlanarCard::Screen {
  bool text = true;
  int chars = 0;          // character clocks of a displayed line
  int charDots = 8;       // 8 or 9
  int lines = 0;          // displayed scan lines
  int doubleScan = 1;     // 2 when every row scan is sent twice
  int scanPerRow = 1;     // row scans per character row
  bool rowScanAddresses = false;  // the CGA/Hercules interleave makes row scans differ
  uint32_t start = 0;
  uint32_t rowAdvance = 0;  // address counter steps from one character row to the next
  int lineCompare = 0;
  bool pel8 = false;

  int logicalLines() const { return lines / doubleScan; }
  int width() const { return chars * (text ? charDots : (pel8 ? 4 : 8)); }
  int height() const {
    if (text) return logicalLines() / scanPerRow * scanPerRow;
    return rowScanAddresses ? logicalLines() : logicalLines() / scanPerRow;
  }
};

namespace {
int overflowBits(uint8_t overflow, int bit8, int bit9, bool vga) {
  int v = ((overflow >> bit8) & 1) << 8;
  if (vga) v |= ((overflow >> bit9) & 1) << 9;
  return v;
}
}  // namespace

RasterTiming PlanarCard::timing() const {
  const bool vga = isVga();
  const uint8_t ov = crtc_[crtc::Overflow];
  const int charDots = (seq_[seq::ClockingMode] & seq::EightDotChars) ? 8 : 9;
  RasterTiming t;
  t.dotClockHz = dotClockHz((misc_ >> 2) & 0x03) / ((seq_[seq::ClockingMode] & seq::HalfDotClock) ? 2 : 1);
  t.dotsPerLine = (crtc_[crtc::HorizontalTotal] + (vga ? 5 : 2)) * charDots;
  t.displayDots = (crtc_[crtc::HorizontalDisplayEnd] + 1) * charDots;
  t.hsyncStartDot = crtc_[crtc::HorizontalRetraceStart] * charDots;
  t.hsyncDots = ((crtc_[crtc::HorizontalRetraceEnd] - crtc_[crtc::HorizontalRetraceStart]) & 0x1F) * charDots;
  t.linesPerFrame = (crtc_[crtc::VerticalTotal] | overflowBits(ov, 0, 5, vga)) + (vga ? 2 : 1);
  t.displayLines = (crtc_[crtc::VerticalDisplayEnd] | overflowBits(ov, 1, 6, vga)) + 1;
  t.vsyncStartLine = crtc_[crtc::VerticalRetraceStart] | overflowBits(ov, 2, 7, vga);
  const int length = ((crtc_[crtc::VerticalRetraceEnd] & 0x0F) - (t.vsyncStartLine & 0x0F)) & 0x0F;
  t.vsyncLines = length ? length : 16;
  return t;
}

// --------------------------------------------------------------- render

PlanarCard::Screen PlanarCard::screen() const {
  const bool vga = isVga();
  const uint8_t ov = crtc_[crtc::Overflow];
  Screen s;
  s.text = inTextMode();
  s.chars = crtc_[crtc::HorizontalDisplayEnd] + 1;
  s.charDots = (seq_[seq::ClockingMode] & seq::EightDotChars) ? 8 : 9;
  s.lines = (crtc_[crtc::VerticalDisplayEnd] | overflowBits(ov, 1, 6, vga)) + 1;
  s.doubleScan = (vga && (crtc_[crtc::MaxScanLine] & crtc::DoubleScan)) ? 2 : 1;
  s.scanPerRow = (crtc_[crtc::MaxScanLine] & 0x1F) + 1;
  s.rowScanAddresses = (crtc_[crtc::ModeControl] & (crtc::NoCgaInterleave | crtc::NoHerculesInterleave)) !=
                       (crtc::NoCgaInterleave | crtc::NoHerculesInterleave);
  s.start = static_cast<uint32_t>((crtc_[crtc::StartHigh] << 8) | crtc_[crtc::StartLow]);
  s.rowAdvance = crtc_[crtc::Offset] * 2u;
  constexpr uint8_t LineCompareBit9 = 0x40;
  s.lineCompare = crtc_[crtc::LineCompare] | (((ov >> 4) & 1) << 8) |
                  ((vga && (crtc_[crtc::MaxScanLine] & LineCompareBit9)) ? 0x200 : 0);
  s.pel8 = vga && (attr_[attr::ModeControl] & attr::PelWidth8);
  return s;
}

uint32_t PlanarCard::displayAddress(uint32_t counter, int rowScan) const {
  const uint8_t mode = crtc_[crtc::ModeControl];
  uint32_t a;
  if (isVga() && (crtc_[crtc::Underline] & crtc::DoubleWord)) {
    a = (counter << 2) | ((counter >> 14) & 3);
  } else if (!(mode & crtc::ByteMode)) {
    a = (counter << 1) | ((counter >> ((mode & crtc::WrapBit15) ? 15 : 13)) & 1);
  } else {
    a = counter;
  }
  constexpr uint32_t Bit13 = 0x2000, Bit14 = 0x4000;
  if (!(mode & crtc::NoCgaInterleave)) a = (a & ~Bit13) | ((rowScan & 1u) << 13);
  if (!(mode & crtc::NoHerculesInterleave)) a = (a & ~Bit14) | ((rowScan & 2u) << 13);
  return a & planeMask_;
}

uint8_t PlanarCard::attributeOutput(uint8_t pixel) const {
  uint8_t v = attr_[pixel & 0x0F] & 0x3F;
  if (!isVga()) return v;
  const uint8_t select = attr_[attr::ColourSelect];
  if (attr_[attr::ModeControl] & attr::P54Select) v = static_cast<uint8_t>((v & 0x0F) | ((select & 0x03) << 4));
  return static_cast<uint8_t>(v | ((select & 0x0C) << 4));
}

Image PlanarCard::render() const {
  const Screen s = screen();
  Image image = blankImage(s.width(), s.height());
  const bool screenOff = isVga() && (seq_[seq::ClockingMode] & seq::ScreenOff);
  if (screenOff || !paletteSource_) return image;  // the display shows only the (black) border
  if (s.text) renderText(image, s);
  else renderGraphics(image, s);
  return image;
}

void PlanarCard::renderText(Image& image, const Screen& s) const {
  const uint8_t mode = attr_[attr::ModeControl];
  const uint8_t maps = seq_[seq::CharacterMapSelect];
  // Character map A (attribute bit 3 set) and B; on the VGA each map is
  // chosen by three bits and the odd maps sit 8 KB above the even ones.
  auto mapBase = [&](bool a) -> uint32_t {
    int n = a ? ((maps >> 2) & 3) : (maps & 3);
    if (isVga()) n |= a ? ((maps >> 3) & 4) : ((maps >> 2) & 4);
    return static_cast<uint32_t>((n & 3) * 0x4000 + (n >> 2) * 0x2000);
  };
  const int rows = s.logicalLines() / s.scanPerRow;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < s.chars; ++column) {
      const uint32_t address = displayAddress(s.start + row * s.rowAdvance + column, 0);
      const uint8_t character = plane(address, 0);
      const uint8_t attribute = plane(address, 1);
      const uint32_t glyph = mapBase(attribute & 0x08) + character * FontBytesPerChar;
      const uint8_t background = (mode & attr::Blink) ? ((attribute >> 4) & 0x07) : (attribute >> 4);
      Cell cell{column * s.charDots, row * s.scanPerRow, s.charDots, s.scanPerRow,
                (mode & attr::LineGraphics) && extendsToNinthColumn(character)};
      paintCell(image, cell, [&](int y) { return plane(glyph + static_cast<uint32_t>(y), 2); },
                outputColour(attributeOutput(attribute & 0x0F)), outputColour(attributeOutput(background)));
    }
}

void PlanarCard::renderGraphics(Image& image, const Screen& s) const {
  const uint8_t planesShown = attr_[attr::ColourPlaneEnable] & 0x0F;
  uint32_t rowStart = s.start;
  int rowScan = 0, y = 0;
  for (int line = 0; line < s.logicalLines() && y < image.height; ++line) {
    if (line * s.doubleScan == s.lineCompare) {
      rowStart = 0;
      rowScan = 0;
    }
    if (s.rowScanAddresses || rowScan == 0) {
      Rgb* out = &image.pixels[static_cast<size_t>(y++) * image.width];
      for (int i = 0; i < s.chars; ++i) {
        const uint32_t address = displayAddress(rowStart + static_cast<uint32_t>(i), rowScan);
        if (s.pel8) {
          // Each byte leaves the attribute controller as two nibbles, each
          // through the palette, joined into one 8-bit DAC index.
          for (int p = 0; p < 4; ++p) {
            const uint8_t b = plane(address, p);
            *out++ = outputColour(static_cast<uint8_t>(((attr_[b >> 4] & 0x0F) << 4) | (attr_[b & 0x0F] & 0x0F)));
          }
          continue;
        }
        const uint8_t b0 = plane(address, 0), b1 = plane(address, 1), b2 = plane(address, 2), b3 = plane(address, 3);
        for (int bit = 7; bit >= 0; --bit) {
          const auto v = static_cast<uint8_t>(((b0 >> bit) & 1) | (((b1 >> bit) & 1) << 1) |
                                              (((b2 >> bit) & 1) << 2) | (((b3 >> bit) & 1) << 3));
          *out++ = outputColour(attributeOutput(v & planesShown));
        }
      }
    }
    if (++rowScan >= s.scanPerRow) {
      rowScan = 0;
      rowStart += s.rowAdvance;
    }
  }
}

// ----------------------------------------------------------------- BIOS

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
