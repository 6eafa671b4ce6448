// Hercules: 720x348 with two colours, programmed by its ports (the BIOS
// knows no Hercules graphics mode); rows interleaved over four banks.
#include "display/families.h"
#include "display/hercules_registers.h"
#include "display/row_table.h"
#include "display/video_modes.h"
#include "platform/bios_services.h"
#include "platform/cpu.h"
#include "platform/far_memory.h"
#include "platform/ports.h"
#include "viewer/state.h"

namespace viewer {
namespace {

// 6845 registers 0..11: horizontal total, displayed, sync position, sync
// width, vertical total, total adjust, displayed, sync position, interlace
// mode, maximum scan line, cursor start, cursor end.
constexpr uint8_t HerculesGraphicsCrtc[HerculesCrtcRegisters] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                                                 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
constexpr uint8_t HerculesTextCrtc[HerculesCrtcRegisters] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                                             0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

constexpr DisplayGeometry HerculesGeometry = {720, 348, 90, MonochromeSegment};
constexpr uint8_t HerculesInterleaveShift = 2;

constexpr uint16_t GraphicsFillWord = 0x0000;
constexpr uint16_t GraphicsFillWords = 0x4000;  // the 32 KB of page 0
constexpr uint16_t TextFillWord = 0x0720;       // a space, white on black
constexpr uint16_t TextFillWords = 0x2000;

// Loads the CRTC and clears video memory with the display off, then turns
// the display on in the new mode.
void programHercules(uint8_t modeControl, const uint8_t* crtcValues, uint16_t fillWord, uint16_t fillCount) {
  portOut8(HerculesModeControlPort, modeControl);
  disableInterrupts();
  for (uint8_t index = 0; index < HerculesCrtcRegisters; ++index) {
    portOut8(HerculesCrtcIndexPort, index);
    portOut8(HerculesCrtcDataPort, crtcValues[index]);
  }
  farFill16({0, MonochromeSegment}, fillWord, fillCount);
  portOut8(HerculesModeControlPort, static_cast<uint8_t>(modeControl | HerculesModeDisplayEnable));
  enableInterrupts();
}

}  // namespace

bool setHerculesMode() {
  if (!isOneBit(pictureHeader.bitsPerPixel)) return false;
  portOut8(HerculesConfigPort, HerculesConfigAllowGraphics);
  programHercules(HerculesModeGraphics, HerculesGraphicsCrtc, GraphicsFillWord, GraphicsFillWords);
  buildRowOffsets(HerculesGeometry.screenHeight, HerculesGeometry.screenBytesPerLine, HerculesInterleaveShift);
  viewerState.geometry = HerculesGeometry;
  return true;
}

void returnHerculesToText() {
  portOut8(HerculesConfigPort, HerculesConfigText);
  programHercules(HerculesModeTextBlink, HerculesTextCrtc, TextFillWord, TextFillWords);
  setVideoMode(ModeMonochromeText);
}

}  // namespace viewer
