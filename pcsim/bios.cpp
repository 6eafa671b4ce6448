#include "pcsim/bios.h"

#include <array>
#include <string_view>

namespace pcsim::bios {

using memory_map::linear;

namespace {

constexpr uint8_t Iret = 0xCF;
constexpr uint8_t Int = 0xCD;
constexpr uint8_t PushAx = 0x50, PopAx = 0x58, MovAlImm = 0xB0, OutImmAl = 0xE6;
constexpr std::string_view RomDate = "06/01/92";

// Equipment word: a floppy drive, no maths coprocessor, the initial video
// mode in bits 4-5 (kept by the video BIOS from then on).
constexpr uint16_t EquipmentFloppy = 0x0001;
// The keyboard buffer occupies 0040:001E..0040:003D.
constexpr uint16_t KeyBufferFirst = 0x001E;
constexpr uint16_t KeyBufferLast = 0x003E;

}  // namespace

void powerOn(Bus& bus, bool monochrome) {
  for (int n = 0; n < 256; ++n) bus.hostWrite8(stub(n).linear(), Iret);
  // INT 1Ch; PUSH AX; MOV AL, 20h; OUT 20h, AL; POP AX; IRET
  const std::array<uint8_t, 9> timer{Int,
                                     UserTickVector,
                                     PushAx,
                                     MovAlImm,
                                     Bus::NonSpecificEoi,
                                     OutImmAl,
                                     static_cast<uint8_t>(Bus::PicCommandPort),
                                     PopAx,
                                     Iret};
  bus.hostWrite(timerEntry().linear(), timer);
  for (size_t i = 0; i < RomDate.size(); ++i)
    bus.hostWrite8(linear(RomSegment, DateOffset) + static_cast<uint32_t>(i), static_cast<uint8_t>(RomDate[i]));
  bus.hostWrite8(linear(RomSegment, ModelOffset), ModelAt);

  for (int n = 0; n < 256; ++n) {
    const FarPtr v = powerOnVector(n);
    bus.hostWrite16(static_cast<uint32_t>(n) * 4, v.offset);
    bus.hostWrite16(static_cast<uint32_t>(n) * 4 + 2, v.segment);
  }

  const uint16_t initialVideo = monochrome ? video::bda::EquipmentMonochrome : video::bda::EquipmentColour80;
  bus.hostWrite16(BdaEquipment, EquipmentFloppy | initialVideo);
  bus.hostWrite16(BdaMemoryKb, ConventionalKb);
  bus.hostWrite16(BdaKeyBufferHead, KeyBufferFirst);
  bus.hostWrite16(BdaKeyBufferTail, KeyBufferFirst);
  bus.hostWrite16(BdaKeyBufferStart, KeyBufferFirst);
  bus.hostWrite16(BdaKeyBufferEnd, KeyBufferLast);
}

void countTick(Bus& bus) {
  uint32_t ticks = bus.hostRead16(BdaTicks) | (static_cast<uint32_t>(bus.hostRead16(BdaTicks + 2)) << 16);
  if (++ticks >= TicksPerDay) {
    ticks = 0;
    bus.hostWrite8(BdaMidnight, 1);
  }
  bus.hostWrite16(BdaTicks, static_cast<uint16_t>(ticks));
  bus.hostWrite16(BdaTicks + 2, static_cast<uint16_t>(ticks >> 16));
}

}  // namespace pcsim::bios
