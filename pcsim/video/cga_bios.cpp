// The CGA's BIOS, the system BIOS's colour video part: the CRTC and
// register values of the modes it sets, and its INT 10h service.
#include "pcsim/video/cga_bios.h"

#include "pcsim/video/cga.h"

#include "pcsim/video/bios_data.h"
#include "pcsim/video/events.h"
#include "pcsim/video/pc_video_bios.h"

namespace pcsim::video {

namespace {

struct CgaMode {
  uint8_t number;
  std::array<uint8_t, 12> crtc;
  uint8_t modeControl, colourSelect;
  uint16_t columns, pageBytes;
  bool text;
};
constexpr CgaMode Modes[] = {
    {0x03, {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07}, 0x29, 0x30, 80, 0x1000, true},
    {0x06, {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x06, 0x07}, 0x1E, 0x3F, 80, 0x4000, false},
};

}  // namespace

void CgaBios::setMode(uint8_t number, bool keepMemory) {
  MachineServices& machine = card_.machine();
  const CgaMode* mode = nullptr;
  for (const auto& m : Modes)
    if (m.number == number) mode = &m;
  constexpr uint8_t LastCgaMode = 0x06;
  if (!mode && number <= LastCgaMode) {
    machine.unsupported("video mode " + hex(number, 2) + " is not modelled on the CGA");
    return;
  }
  if (!mode) {
    machine.logEvent("mode", "mode " + hex(number, 2) + " is not a mode of the CGA; ignored");
    return;
  }
  card_.loadModeRegisters(mode->crtc, mode->modeControl, mode->colourSelect);
  if (!keepMemory) {
    machine.spend(card_.memoryBytes() / 2);  // REP STOSW over the whole memory
    for (size_t i = 0; i < card_.memoryBytes(); i += 2) {
      card_.memoryByte(i) = mode->text ? 0x20 : 0x00;
      card_.memoryByte(i + 1) = mode->text ? 0x07 : 0x00;
    }
  }
  mode_ = number;
  ModeRecord r;
  r.mode = number;
  r.columns = mode->columns;
  r.pageBytes = mode->pageBytes;
  r.crtcPort = ColourCrtcIndexPort;
  r.modeControl = mode->modeControl;
  r.colourSelect = mode->colourSelect;
  r.cursorStart = mode->crtc[Mc6845::CursorStart];
  r.cursorEnd = mode->crtc[Mc6845::CursorEnd];
  recordMode(machine, r);
  machine.logEvent("mode", "set mode " + hex(number, 2));
}

void CgaBios::call(BiosRegs& r) {
  constexpr uint8_t KeepMemory = 0x80;  // the PC BIOS ignores it, but keeps the mode number clean
  if (r.ah() == 0x00) setMode(r.al() & ~KeepMemory, false);
  else pcVideoBios(card_, card_.machine(), r, "on the CGA");
}

}  // namespace pcsim::video
