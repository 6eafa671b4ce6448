// The planar memory behind the window at A0000h..BFFFFh: the address
// decoding of the miscellaneous output and graphics controller, the four
// write modes with their latches, and read modes 0 and 1.
#include "pcsim/video/planar.h"

namespace pcsim::video {

namespace {

constexpr uint32_t WindowBase[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
constexpr uint32_t WindowSize[4] = {0x20000, 0x10000, 0x08000, 0x08000};
constexpr uint8_t MemoryMapShift = 2, MemoryMapMask = 0x03;

uint8_t rotateRight(uint8_t v, int n) {
  n &= 7;
  return static_cast<uint8_t>((v >> n) | (v << ((8 - n) & 7)));
}

}  // namespace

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

}  // namespace pcsim::video
