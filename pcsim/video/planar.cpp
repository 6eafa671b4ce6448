// The planar core's registers: the ports of the sequencer, graphics,
// attribute and CRT controllers and the miscellaneous output, each write
// logged by its register's name, and the Super VGA hooks past the standard
// indexes. Memory, display and BIOS are in planar_memory.cpp,
// planar_raster.cpp and planar_bios.cpp.
#include "pcsim/video/planar.h"

#include "pcsim/video/events.h"
#include "pcsim/video/planar_bios.h"

namespace pcsim::video {

namespace {

constexpr const char* SequencerNames[seq::Count] = {"reset", "clocking mode", "map mask", "character map select",
                                                    "memory mode"};
constexpr const char* GraphicsNames[gc::Count] = {"set/reset",     "enable set/reset",  "colour compare",
                                                  "data rotate",   "read map select",   "mode",
                                                  "miscellaneous", "colour don't care", "bit mask"};
constexpr const char* CrtcNames[crtc::Count] = {"horizontal total",
                                                "horizontal display end",
                                                "start horizontal blanking",
                                                "end horizontal blanking",
                                                "start horizontal retrace",
                                                "end horizontal retrace",
                                                "vertical total",
                                                "overflow",
                                                "preset row scan",
                                                "maximum scan line",
                                                "cursor start",
                                                "cursor end",
                                                "start address high",
                                                "start address low",
                                                "cursor location high",
                                                "cursor location low",
                                                "vertical retrace start",
                                                "vertical retrace end",
                                                "vertical display end",
                                                "offset",
                                                "underline location",
                                                "start vertical blanking",
                                                "end vertical blanking",
                                                "mode control",
                                                "line compare"};

std::string attributeName(uint8_t index) {
  if (index < attr::PaletteCount) return "palette " + std::to_string(index);
  constexpr const char* Names[] = {"mode control", "overscan colour", "colour plane enable", "horizontal pel panning",
                                   "colour select"};
  return index < attr::Count ? Names[index - attr::PaletteCount] : "register " + hex(index, 2);
}

std::string indexedName(const char* const* names, uint8_t count, uint8_t index) {
  return index < count ? names[index] : "register " + hex(index, 2);
}

}  // namespace

PlanarCard::PlanarCard(Family family, size_t videoMemoryBytes)
    : family_(family), vram_(videoMemoryBytes, 0), planeMask_(static_cast<uint32_t>(videoMemoryBytes / 4 - 1)) {}

PlanarCard::~PlanarCard() = default;

void PlanarCard::installBios(std::unique_ptr<PlanarBios> bios) { bios_ = std::move(bios); }

void PlanarCard::attach(MachineServices& machine) {
  machine_ = &machine;
  bios_->powerOn();
}

void PlanarCard::videoBios(BiosRegs& regs) { bios_->call(regs); }

int PlanarCard::currentMode() const { return bios_->mode(); }

bool PlanarCard::crtcPort(uint16_t p) const {
  const uint16_t base = colourIo() ? port::ColourCrtcIndex : port::MonoCrtcIndex;
  return p == base || p == base + 1 || p == statusPort();
}

bool PlanarCard::ownsPort(uint16_t p) const {
  return (p >= port::AttributeIndexData && p <= port::GraphicsData) || crtcPort(p);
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
  logPort(port::SequencerData, value,
          [&] { return "sequencer " + indexedName(SequencerNames, seq::Count, seqIndex_); });
  if (seqIndex_ < seq::Count) seq_[seqIndex_] = value;
  else writeExtended(Block::Sequencer, seqIndex_, value);
}

void PlanarCard::writeGraphics(uint8_t value) {
  logPort(port::GraphicsData, value,
          [&] { return "graphics controller " + indexedName(GraphicsNames, gc::Count, gcIndex_); });
  if (gcIndex_ < gc::Count) gc_[gcIndex_] = value;
  else writeExtended(Block::Graphics, gcIndex_, value);
}

void PlanarCard::writeCrtc(uint8_t value) {
  const uint16_t p = colourIo() ? port::ColourCrtcData : port::MonoCrtcData;
  logPort(p, value, [&] { return "CRTC " + indexedName(CrtcNames, crtc::Count, crtcIndex_); });
  if (crtcIndex_ >= crtc::Count) {
    writeExtended(Block::Crtc, crtcIndex_, value);
    return;
  }
  // On the VGA, bit 7 of the vertical retrace end register write-protects
  // registers 0..7, all but the line compare bit 8 in the overflow register.
  if (isVga() && (crtc_[crtc::VerticalRetraceEnd] & crtc::Protect) && crtcIndex_ <= crtc::Overflow) {
    constexpr uint8_t LineCompareBit8 = 0x10;
    if (crtcIndex_ == crtc::Overflow)
      crtc_[crtc::Overflow] =
          static_cast<uint8_t>((crtc_[crtc::Overflow] & ~LineCompareBit8) | (value & LineCompareBit8));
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
    logPort(port::AttributeIndexData, value, [&] { return "attribute " + attributeName(attrIndex_); });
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

}  // namespace pcsim::video
