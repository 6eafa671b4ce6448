// The system BIOS: its ROM at F000h, the interrupt vector table and the
// BIOS data area as they are at power-on.
//
// Every vector points at a stub of its own in the ROM: one IRET at
// F000:E000h + n. When execution reaches a stub the machine services the
// call in C++ (with the registers the caller passed) and then the IRET
// runs. So a call is serviced by the machine exactly while the vector
// still leads to its stub, and a program that hooks a vector and chains
// to the old one still reaches the service.
//
// The timer interrupt (INT 8) has real code: at F000:E100h the machine
// counts the tick in C++, then the processor executes INT 1Ch through the
// vector table (so a program's hook runs), ends the interrupt at the
// interrupt controller and returns.
#pragma once

#include <cstdint>

#include "pcsim/bus.h"
#include "pcsim/machine.h"
#include "pcsim/memory_map.h"
#include "pcsim/video/bios_data.h"

namespace pcsim::bios {

inline constexpr uint16_t kRomSegment = 0xF000;
inline constexpr uint16_t kStubTable = 0xE000;  // F000:E000h + n: vector n's IRET
inline constexpr uint16_t kTimerEntry = 0xE100;
inline constexpr uint16_t kDateOffset = 0xFFF5;   // "MM/DD/YY"
inline constexpr uint16_t kModelOffset = 0xFFFE;  // machine model byte
inline constexpr uint8_t kModelAt = 0xFC;

inline constexpr uint8_t kTimerVector = 0x08;
inline constexpr uint8_t kUserTickVector = 0x1C;

// Fields of the BIOS data area (linear addresses).
inline constexpr uint32_t kBdaEquipment = video::bda::Equipment;  // word
inline constexpr uint32_t kBdaMemoryKb = 0x413;                   // word
inline constexpr uint32_t kBdaKeyboardFlags = 0x417;              // byte
inline constexpr uint32_t kBdaKeyBufferHead = 0x41A;              // word
inline constexpr uint32_t kBdaKeyBufferTail = 0x41C;              // word
inline constexpr uint32_t kBdaKeyBufferStart = 0x480;             // word
inline constexpr uint32_t kBdaKeyBufferEnd = 0x482;               // word
inline constexpr uint32_t kBdaTicks = 0x46C;                      // dword, since midnight
inline constexpr uint32_t kBdaMidnight = 0x470;                   // byte, set at rollover

inline constexpr uint32_t kTicksPerDay = 0x1800B0;
inline constexpr uint16_t kConventionalKb = 640;

constexpr FarPtr stub(int vector) { return {kRomSegment, static_cast<uint16_t>(kStubTable + vector)}; }
constexpr FarPtr timerEntry() { return {kRomSegment, kTimerEntry}; }
// The power-on vector: the stub, or the timer routine for INT 8.
constexpr FarPtr powerOnVector(int vector) { return vector == kTimerVector ? timerEntry() : stub(vector); }

// Writes the ROM, the vector table and the BIOS data area. `monochrome`
// selects the equipment word's initial video mode (80x25 mono or colour).
void powerOn(Bus& bus, bool monochrome);

// Counts one timer tick in the data area, with the midnight rollover.
void countTick(Bus& bus);

}  // namespace pcsim::bios
