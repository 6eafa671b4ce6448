#include "pcsim/bios.h"

#include <array>
#include <string_view>

namespace pcsim::bios {

using memory_map::linear;

namespace {

constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kInt = 0xCD;
constexpr uint8_t kPushAx = 0x50, kPopAx = 0x58, kMovAlImm = 0xB0, kOutImmAl = 0xE6;
constexpr std::string_view kRomDate = "06/01/92";

// Equipment word: a floppy drive, no maths coprocessor, the initial video
// mode in bits 4-5 (kept by the video BIOS from then on).
constexpr uint16_t kEquipmentFloppy = 0x0001;
// The keyboard buffer occupies 0040:001E..0040:003D.
constexpr uint16_t kKeyBufferFirst = 0x001E;
constexpr uint16_t kKeyBufferLast = 0x003E;

}  // namespace

void powerOn(Bus& bus, bool monochrome) {
  for (int n = 0; n < 256; ++n) bus.hostWrite8(stub(n).linear(), kIret);
  // INT 1Ch; PUSH AX; MOV AL, 20h; OUT 20h, AL; POP AX; IRET
  const std::array<uint8_t, 9> timer{kInt,
                                     kUserTickVector,
                                     kPushAx,
                                     kMovAlImm,
                                     Bus::kNonSpecificEoi,
                                     kOutImmAl,
                                     static_cast<uint8_t>(Bus::kPicCommandPort),
                                     kPopAx,
                                     kIret};
  bus.hostWrite(timerEntry().linear(), timer);
  for (size_t i = 0; i < kRomDate.size(); ++i)
    bus.hostWrite8(linear(kRomSegment, kDateOffset) + static_cast<uint32_t>(i), static_cast<uint8_t>(kRomDate[i]));
  bus.hostWrite8(linear(kRomSegment, kModelOffset), kModelAt);

  for (int n = 0; n < 256; ++n) {
    const FarPtr v = powerOnVector(n);
    bus.hostWrite16(static_cast<uint32_t>(n) * 4, v.offset);
    bus.hostWrite16(static_cast<uint32_t>(n) * 4 + 2, v.segment);
  }

  const uint16_t initialVideo = monochrome ? video::bda::EquipmentMonochrome : video::bda::EquipmentColour80;
  bus.hostWrite16(kBdaEquipment, kEquipmentFloppy | initialVideo);
  bus.hostWrite16(kBdaMemoryKb, kConventionalKb);
  bus.hostWrite16(kBdaKeyBufferHead, kKeyBufferFirst);
  bus.hostWrite16(kBdaKeyBufferTail, kKeyBufferFirst);
  bus.hostWrite16(kBdaKeyBufferStart, kKeyBufferFirst);
  bus.hostWrite16(kBdaKeyBufferEnd, kKeyBufferLast);
}

void countTick(Bus& bus) {
  uint32_t ticks = bus.hostRead16(kBdaTicks) | (static_cast<uint32_t>(bus.hostRead16(kBdaTicks + 2)) << 16);
  if (++ticks >= kTicksPerDay) {
    ticks = 0;
    bus.hostWrite8(kBdaMidnight, 1);
  }
  bus.hostWrite16(kBdaTicks, static_cast<uint16_t>(ticks));
  bus.hostWrite16(kBdaTicks + 2, static_cast<uint16_t>(ticks >> 16));
}

}  // namespace pcsim::bios
