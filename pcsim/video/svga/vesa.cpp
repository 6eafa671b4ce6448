#include "pcsim/video/svga/vesa.h"

#include "pcsim/video/bios_data.h"
#include "pcsim/video/events.h"

namespace pcsim::video::svga {

using namespace vbe;

namespace {

constexpr uint16_t WindowASegment = 0xA000;
constexpr int Width = 640;
constexpr uint8_t BitsPerPixel = 8;
constexpr uint8_t CharWidth = 8, CharHeight = 16;
// The number the BIOS data area shows for a VBE mode, as the S3 BIOS
// keeps it (VBE mode - 98h).
constexpr uint16_t BdaModeBias = 0x98;
constexpr uint8_t SetWindow = 0x00, GetWindow = 0x01, WindowA = 0x00;

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

VesaBios::VesaBios(SvgaCard& card, const VesaVariant& variant) : SvgaBios(card, std::nullopt), variant_(variant) {
  modes_.push_back({Mode640x400x256, 400});
  if (variant_.has640x480) modes_.push_back({Mode640x480x256, 480});
}

VesaCard::VesaCard(std::string_view name, const VesaVariant& variant)
    : SvgaCard(Memory512K, std::nullopt), name_(name), windowFunction_(variant.windowFunction) {
  auto bios = std::make_unique<VesaBios>(*this, variant);
  vesaBios_ = bios.get();
  installBios(std::move(bios));
  putRomText(RomOemString, std::string_view("VGA with VESA BIOS Extension 1.2\0", 33));
  uint16_t at = RomModeList;
  for (const VesaBios::VbeMode& m : vesaBios_->vbeModes()) {
    putRomWord(at, m.number);
    at = static_cast<uint16_t>(at + 2);
  }
  putRomWord(at, EndOfList);
  constexpr uint8_t FarReturn = 0xCB;  // what the CPU would run if nothing took the call
  romBytes()[RomWindowFunction] = FarReturn;
  sealRom();
}

void VesaCard::attach(MachineServices& machine) {
  SvgaCard::attach(machine);
  if (windowFunction_)
    machine.addFarCallTrap(linearAddress(VideoBiosSegment, RomWindowFunction), &VesaBios::windowFunction, vesaBios_);
}

int VesaBios::mode() const { return vbeMode_ >= 0 ? vbeMode_ : SvgaBios::mode(); }

const VesaBios::VbeMode* VesaBios::findVbeMode(uint16_t number) const {
  for (const VbeMode& m : modes_)
    if (m.number == number) return &m;
  return nullptr;
}

void VesaBios::call(BiosRegs& r) {
  if (r.ah() == Function) {
    vbeCall(r);
    return;
  }
  if (r.ah() == 0x00) vbeMode_ = -1;
  SvgaBios::call(r);
}

void VesaBios::vbeCall(BiosRegs& r) {
  bool ok = false;
  switch (r.al()) {
    case ControllerInfo:
      writeControllerInfo(r);
      ok = true;
      break;
    case ModeInfo: ok = writeModeInfo(r); break;
    case SetMode: ok = setVbeMode(r.bx); break;
    case CurrentMode:
      r.bx = static_cast<uint16_t>(mode());
      ok = true;
      break;
    case WindowControl: ok = windowControl(r); break;
    default: machine().unsupported(biosFunctionName(r) + " (VESA) is not modelled"); return;
  }
  r.ax = ok ? Supported : Failed;
}

void VesaBios::writeBlock(const BiosRegs& r, const std::vector<uint8_t>& block) {
  machine().spend(block.size());  // a byte an iteration, as a REP MOVSB
  for (size_t i = 0; i < block.size(); ++i)
    machine().writeMemory(linearAddress(r.es, static_cast<uint16_t>(r.di + i)), block[i]);
}

void VesaBios::writeControllerInfo(const BiosRegs& r) {
  std::vector<uint8_t> b(BlockBytes, 0);
  b[info::Signature] = 'V', b[info::Signature + 1] = 'E', b[info::Signature + 2] = 'S', b[info::Signature + 3] = 'A';
  put16(b, info::Version, Version12);
  put16(b, info::OemString, RomOemString);
  put16(b, info::OemString + 2, VideoBiosSegment);
  // Capabilities stay 0: a fixed 6-bit DAC.
  put16(b, info::ModeList, RomModeList);
  put16(b, info::ModeList + 2, VideoBiosSegment);
  put16(b, info::TotalMemory, static_cast<uint16_t>(svga().memoryBytes() / BankBytes));
  writeBlock(r, b);
}

bool VesaBios::writeModeInfo(const BiosRegs& r) {
  const VbeMode* m = findVbeMode(r.cx & ModeNumberMask);
  if (!m || !variant_.modeInformation) return false;
  std::vector<uint8_t> b(BlockBytes, 0);
  put16(b, mode::Attributes, mode::AttributesColourGraphics);
  b[mode::WinAAttributes] = mode::WindowExistsReadableWritable;
  b[mode::WinBAttributes] = 0;
  put16(b, mode::Granularity, variant_.granularityKb);
  put16(b, mode::WinSize, BankBytes / 1024);
  put16(b, mode::WinASegment, WindowASegment);
  if (variant_.windowFunction) {
    put16(b, mode::WinFuncPtr, RomWindowFunction);
    put16(b, mode::WinFuncPtr + 2, VideoBiosSegment);
  }
  put16(b, mode::BytesPerScanLine, variant_.bytesPerScanLine);
  put16(b, mode::XResolution, Width);
  const bool misreported = m->number == Mode640x480x256 && variant_.reportedLines != 0;
  put16(b, mode::YResolution, misreported ? variant_.reportedLines : static_cast<uint16_t>(m->lines));
  b[mode::XCharSize] = CharWidth;
  b[mode::YCharSize] = CharHeight;
  b[mode::Planes] = 1;
  b[mode::BitsPerPixel] = BitsPerPixel;
  b[mode::Banks] = 1;
  b[mode::MemoryModel] = mode::PackedPixel;
  b[mode::BankSize] = 0;
  const size_t pageBytes = static_cast<size_t>(variant_.bytesPerScanLine) * static_cast<size_t>(m->lines);
  b[mode::ImagePages] = static_cast<uint8_t>(svga().memoryBytes() / pageBytes - 1);
  b[mode::Reserved] = 1;
  writeBlock(r, b);
  return true;
}

bool VesaBios::setVbeMode(uint16_t bx) {
  const uint16_t number = bx & ModeNumberMask;
  const bool keep = bx & KeepMemory;
  if (number < Mode640x400x256) {
    // A standard VGA mode, set as AH=00h does.
    if (!findMode(static_cast<uint8_t>(number))) return false;
    BiosRegs set;
    set.ax = static_cast<uint16_t>(number | (keep ? 0x80 : 0));
    call(set);
    return true;
  }
  const VbeMode* m = findVbeMode(number);
  if (!m) return false;
  setExtendedMode(extendedMode(static_cast<uint8_t>(number - BdaModeBias), m->lines, variant_.bytesPerScanLine), keep);
  vbeMode_ = number;
  windowPosition_ = 0;
  return true;
}

bool VesaBios::windowControl(BiosRegs& r) {
  if (r.bl() != WindowA) return false;  // window B does not exist
  if (r.bh() == GetWindow) {
    r.dx = windowPosition_;
    return true;
  }
  if (r.bh() != SetWindow) return false;
  const uint32_t offset = static_cast<uint32_t>(r.dx) * variant_.granularityKb * 1024u;
  if (offset >= svga().memoryBytes()) return false;
  windowPosition_ = r.dx;
  svga().selectBank(offset);
  return true;
}

void VesaBios::windowFunction(void* self, BiosRegs& r) {
  auto& bios = *static_cast<VesaBios*>(self);
  r.ax = bios.windowControl(r) ? Supported : Failed;
}

}  // namespace pcsim::video::svga
