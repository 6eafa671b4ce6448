// The video BIOS's character services, the same on every adapter: cursor
// position (AH=02h/03h), scrolling (06h/07h), reading and writing
// characters (08h/09h/0Ah) and the teletype output that DOS and programs
// print through (0Eh). They work on the text page in video memory, through
// the card's own memory decoding, with the cursor kept in the BIOS data
// area. In graphics modes the characters are not drawn; the teletype only
// moves the cursor.
#pragma once

#include "pcsim/video/card.h"

namespace pcsim::video {

// Handles the call and returns true when AH is one of these services.
bool textConsoleBios(Card& card, MachineServices& machine, BiosRegs& regs);

}  // namespace pcsim::video
