// The PC BIOS services the viewer uses: video (INT 10h), keyboard (INT 16h)
// and the time-of-day tick count (INT 1Ah).
#pragma once

#include <stdint.h>

namespace viewer {

inline constexpr uint8_t VideoBiosVector = 0x10;

// Video services.
void setVideoMode(uint8_t mode);
uint8_t currentVideoMode();
// Functionality and state information into a 64-byte buffer in the viewer's
// segment; returns AL, which a VGA BIOS sets to the function number 0x1B.
uint8_t videoStateInformation(uint8_t* buffer);
// EGA information (AH = 12h, BL = 10h): BL as the BIOS returns it, which an
// EGA or VGA BIOS changes from 10h to its memory size code (0..3).
uint8_t egaInformation();
void setAttributeRegister(uint8_t index, uint8_t value);
// Components 0..63.
void setDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Keyboard services.
// Waits for a key, takes it out of the buffer, and gives its character
// code (0 for keys without one).
uint8_t readKey();
// True when a key waits; `character` receives its code. The key stays in
// the buffer. Safe to call from an interrupt handler.
bool keyWaiting(uint8_t& character);

// The BIOS tick count since midnight.
uint32_t biosTickCount();

}  // namespace viewer
