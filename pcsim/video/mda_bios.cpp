// The monochrome adapter's BIOS, the system BIOS's monochrome video part:
// mode 7 and its INT 10h service (also the BIOS of a machine without a
// display adapter, and of the Hercules card in text).
#include "pcsim/video/mda_bios.h"

#include "pcsim/video/mda.h"

#include "pcsim/video/bios_data.h"
#include "pcsim/video/pc_video_bios.h"

namespace pcsim::video {

namespace {

constexpr std::array<uint8_t, 12> TextCrtc = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
constexpr uint8_t TextModeControl = MdaCard::HighResolution | MdaCard::VideoEnable | MdaCard::BlinkEnable;

}  // namespace

void MdaBios::setMonochromeMode() {
  MachineServices& machine = card_.machine();
  card_.loadModeRegisters(TextCrtc, TextModeControl);
  machine.spend(0x1000 / 2);  // REP STOSW over the text page
  for (size_t i = 0; i + 1 < card_.memoryBytes() && i < 0x1000; i += 2) {
    card_.memoryByte(i) = 0x20;
    card_.memoryByte(i + 1) = 0x07;
  }
  ModeRecord r;
  r.mode = MonochromeMode;
  r.columns = 80;
  r.pageBytes = 0x1000;
  r.crtcPort = MonoCrtcIndexPort;
  r.modeControl = TextModeControl;
  r.colourSelect = 0x30;
  r.cursorStart = TextCrtc[Mc6845::CursorStart];
  r.cursorEnd = TextCrtc[Mc6845::CursorEnd];
  recordMode(machine, r);
  machine.logEvent("mode", "set mode 0x07");
}

void MdaBios::call(BiosRegs& r) {
  // With the equipment set for a monochrome display the BIOS sets mode 7
  // whatever mode was asked for.
  if (r.ah() == 0x00) setMonochromeMode();
  else pcVideoBios(card_, card_.machine(), r, "for a monochrome display");
}

}  // namespace pcsim::video
