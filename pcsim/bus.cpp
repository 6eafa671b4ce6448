#include "pcsim/bus.h"

#include <algorithm>

namespace pcsim {

using namespace memory_map;

namespace {
// Address space with nothing behind it reads as an open bus.
constexpr uint8_t OpenBus = 0xFF;
}  // namespace

Bus::Bus(Card& card, BusObserver& observer) : card_(card), observer_(observer), memory_(AddressSpaceEnd, 0) {
  std::fill(memory_.begin() + OptionRomStart, memory_.begin() + HmaStart, OpenBus);
}

bool Bus::allowed(uint32_t linear) const {
  for (const Area& a : allowed_)
    if (linear - a.begin < a.end - a.begin) return true;
  return false;
}

uint8_t Bus::read8(uint32_t linear) {
  if (linear < VideoStart) return memory_[linear];
  if (linear < VideoEnd) {
    uint8_t value = OpenBus;
    return card_.readVideo(linear, value) ? value : OpenBus;
  }
  return linear < AddressSpaceEnd ? memory_[linear] : OpenBus;
}

// Every store the processor makes goes through here and lands in the
// array only below AddressSpaceEnd: a 32-bit offset can form any linear
// address up to 4 GB.
void Bus::write8(uint32_t linear, uint8_t value) {
  if (linear < VideoStart) {
    writeRam(linear, value);
  } else if (linear < VideoEnd) {
    card_.writeVideo(linear, value);
  } else if (linear < HmaStart) {
    observer_.strayWrite(linear, value, "read-only memory");
  } else if (linear < AddressSpaceEnd) {
    memory_[linear] = value;
    observer_.strayWrite(linear, value, "the high memory area");
  } else {
    observer_.strayWrite(linear, value, "beyond the address space");
  }
}

void Bus::writeRam(uint32_t linear, uint8_t value) {
  if (allowed(linear)) {
    memory_[linear] = value;
  } else if (linear < IvtEnd) {
    if (memory_[linear] == value) return;
    memory_[linear] = value;
    observer_.vectorWritten(static_cast<int>(linear / 4));
  } else if (linear < BdaEnd) {
    memory_[linear] = value;
  } else {
    memory_[linear] = value;
    observer_.strayWrite(linear, value, "memory the program does not own");
  }
}

uint8_t Bus::in8(uint16_t port) {
  if (card_.ownsPort(port)) return card_.in8(port);
  if (port == PicMaskPort) return picMask_;
  if (port == PicCommandPort) return 0;  // the request register: the machine keeps requests itself
  return OpenBus;
}

void Bus::out8(uint16_t port, uint8_t value) {
  if (card_.ownsPort(port)) {
    card_.out8(port, value);
  } else if (port == PicMaskPort) {
    picMask_ = value;
    observer_.portWritten(port, value, "interrupt mask");
  } else if (port == PicCommandPort) {
    // End of interrupt, which every timer tick's handler sends: not logged.
    if (value == NonSpecificEoi) {
      picInService_ &= static_cast<uint8_t>(picInService_ - 1);  // the lowest line: highest priority
    } else if ((value & ~7) == SpecificEoi) {
      picInService_ &= static_cast<uint8_t>(~(1u << (value & 7)));
    } else {
      observer_.portWritten(port, value, "interrupt controller command");
    }
  } else {
    observer_.portWritten(port, value, "no device");
  }
}

uint8_t Bus::hostRead8(uint32_t linear) const { return linear < AddressSpaceEnd ? memory_[linear] : OpenBus; }

uint16_t Bus::hostRead16(uint32_t linear) const {
  return static_cast<uint16_t>(hostRead8(linear) | (hostRead8(linear + 1) << 8));
}

void Bus::hostWrite8(uint32_t linear, uint8_t value) {
  if (linear < AddressSpaceEnd) memory_[linear] = value;
}

void Bus::hostWrite16(uint32_t linear, uint16_t value) {
  hostWrite8(linear, static_cast<uint8_t>(value));
  hostWrite8(linear + 1, static_cast<uint8_t>(value >> 8));
}

void Bus::hostWrite(uint32_t linear, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) hostWrite8(linear++, b);
}

void Bus::allowWrites(uint32_t begin, uint32_t end) {
  // Only RAM can be a program's own: an area reaching into the video window
  // or the ROMs (a stack segment set there by the MZ header) keeps what
  // lies below A0000h, or nothing.
  begin = std::min(begin, VideoStart);
  end = std::min(end, VideoStart);
  if (begin < end) allowed_.push_back({begin, end});
}

}  // namespace pcsim
