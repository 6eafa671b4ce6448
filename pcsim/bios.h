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

inline constexpr uint16_t RomSegment = 0xF000;
inline constexpr uint16_t StubTable = 0xE000;  // F000:E000h + n: vector n's IRET
inline constexpr uint16_t TimerEntry = 0xE100;
inline constexpr uint16_t DateOffset = 0xFFF5;   // "MM/DD/YY"
inline constexpr uint16_t ModelOffset = 0xFFFE;  // machine model byte
inline constexpr uint8_t ModelAt = 0xFC;

inline constexpr uint8_t TimerVector = 0x08;
inline constexpr uint8_t UserTickVector = 0x1C;

// Fields of the BIOS data area (linear addresses).
inline constexpr uint32_t BdaEquipment = video::bda::Equipment;  // word
inline constexpr uint32_t BdaMemoryKb = 0x413;                   // word
inline constexpr uint32_t BdaKeyboardFlags = 0x417;              // byte
inline constexpr uint32_t BdaKeyBufferHead = 0x41A;              // word
inline constexpr uint32_t BdaKeyBufferTail = 0x41C;              // word
inline constexpr uint32_t BdaKeyBufferStart = 0x480;             // word
inline constexpr uint32_t BdaKeyBufferEnd = 0x482;               // word
inline constexpr uint32_t BdaTicks = 0x46C;                      // dword, since midnight
inline constexpr uint32_t BdaMidnight = 0x470;                   // byte, set at rollover

inline constexpr uint32_t TicksPerDay = 0x1800B0;
inline constexpr uint16_t ConventionalKb = 640;

constexpr FarPtr stub(int vector) { return {RomSegment, static_cast<uint16_t>(StubTable + vector)}; }
constexpr FarPtr timerEntry() { return {RomSegment, TimerEntry}; }
// The power-on vector: the stub, or the timer routine for INT 8.
constexpr FarPtr powerOnVector(int vector) { return vector == TimerVector ? timerEntry() : stub(vector); }

// Writes the ROM, the vector table and the BIOS data area. `monochrome`
// selects the equipment word's initial video mode (80x25 mono or colour).
void powerOn(Bus& bus, bool monochrome);

// Counts one timer tick in the data area, with the midnight rollover.
void countTick(Bus& bus);

}  // namespace pcsim::bios
