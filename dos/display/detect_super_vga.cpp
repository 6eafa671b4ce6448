#include "display/detect_super_vga.h"

#include "display/super_vga_registers.h"
#include "display/vga_registers.h"
#include "platform/bios_services.h"
#include "platform/cpu.h"
#include "platform/far_memory.h"
#include "platform/interrupt_call.h"
#include "platform/ports.h"
#include "viewer/state.h"

namespace viewer {
namespace {

// A list without its end mark is read no further than this.
constexpr uint16_t MaxVbeModes = 1024;

uint16_t infoWord(const uint8_t* block, unsigned offset) {
  return static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
}

bool vesaOffers640x480() {
  uint8_t* const info = viewerState.vbeControllerInfo;
  if (serviceCall(VideoBiosVector, VbeControllerInformation, 0, 0, 0, nearOffset(info)).ax != VbeSupported)
    return false;
  FarAddress mode = {infoWord(info, VbeVideoModePointer), infoWord(info, VbeVideoModePointer + 2)};
  for (uint16_t entries = 0; entries < MaxVbeModes; ++entries, mode.offset += sizeof(uint16_t)) {
    const uint16_t number = farRead16(mode.segment, mode.offset);
    if (number == VbeModeListEnd) break;
    if (number == VbeMode640x480x256) return true;
  }
  return false;
}

// Compares the video BIOS from `offset` with `text`, up to its NUL.
bool romHolds(uint16_t offset, const char* text) {
  for (; *text; ++text, ++offset)
    if (farRead8(VideoBiosSegment, offset) != static_cast<uint8_t>(*text)) return false;
  return true;
}

bool isOneOf(uint8_t value, const uint8_t* values, uint8_t count) {
  while (count--)
    if (value == *values++) return true;
  return false;
}

bool colourAddresses() { return portIn8(MiscOutputReadPort) & MiscOutputColourAddresses; }

// Bit 4 of attribute register 16h is writable on an ET4000 once the
// extension key is sent. The attribute controller takes index and value
// on one port, so each write starts from the index state, which a read of
// the status port restores.
bool tsengAttributeBitWritable() {
  const bool colour = colourAddresses();
  const uint16_t status = colour ? InputStatusColourPort : InputStatusMonoPort;
  portOut8(HerculesCompatibilityPort, TsengKeyFirst);
  portOut8(colour ? ColourModeControlPort : MonoModeControlPort, TsengKeySecond);
  portIn8(status);
  portIn16(AttributePort);
  ioDelay();
  portOut8(AttributePort, AttributeMiscRegister);
  const uint8_t saved = portIn8(AttributeReadPort);
  ioDelay();
  portIn8(status);
  ioDelay();
  portOut8(AttributePort, AttributeMiscRegister);
  ioDelay();
  portOut8(AttributePort, saved ^ TsengAttributeTestBit);
  ioDelay();
  portIn8(status);
  ioDelay();
  portOut8(AttributePort, AttributeMiscRegister);
  ioDelay();
  const uint8_t readBack = portIn8(AttributeReadPort);
  ioDelay();
  portIn8(status);
  portOut8(AttributePort, AttributeMiscRegister);
  ioDelay();
  portOut8(AttributePort, saved);
  ioDelay();
  return readBack != saved;
}

// The low nibble of CRTC register 33h (the extended start address) is
// writable on an ET4000.
bool tsengCrtcBitsWritable() {
  const uint16_t index = colourAddresses() ? ColourCrtcIndexPort : MonoCrtcIndexPort;
  const uint16_t data = static_cast<uint16_t>(index + 1);
  portOut8(index, TsengCrtcTestRegister);
  ioDelay();
  const uint8_t saved = portIn8(data);
  ioDelay();
  portOut8(data, saved ^ TsengCrtcTestBits);
  ioDelay();
  const uint8_t readBack = portIn8(data);
  portOut8(data, saved);
  return ((readBack ^ saved) & TsengCrtcTestBits) != 0;
}

}  // namespace

AdapterCode detectSuperVga() {
  if (vesaOffers640x480()) return AdapterVesa;
  if (romHolds(ParadiseMarkOffset, ParadiseMark)) return AdapterParadise;
  if (romHolds(AtiMarkOffset, AtiMark)) return AdapterAti;
  const uint8_t tridentVersion = readIndexed(SequencerIndexPort, TridentVersionRegister);
  if (tridentVersion == TridentPlainVga) return AdapterVga;
  if (isOneOf(tridentVersion, TridentVersions, sizeof TridentVersions)) return AdapterTrident;
  portOut8(OakIndexPort, OakProbeIndex);
  shortPause();
  if (isOneOf(portIn8(OakIndexPort), OakIdentifications, sizeof OakIdentifications)) return AdapterOak;
  if (!tsengAttributeBitWritable() || !tsengCrtcBitsWritable()) return AdapterVga;
  return AdapterTseng;
}

}  // namespace viewer
