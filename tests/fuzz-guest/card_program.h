// Random card programming, made from a seed: a small DOS program (.COM)
// that does what a program probing or misusing a display card may do, in
// a random order with random values (index/data pairs often at an edge:
// 0, 1, 7Fh, FFh), then sets text mode (three programs in four) and exits:
//  - port writes on 3B0h-3DFh and on the chips' index ports (ATI 1CEh,
//    Tseng 3BFh/3D8h and 3CDh, Oak 3DEh, the Paradise and Trident
//    registers behind 3CEh and 3C4h), alone, as index/data pairs, words,
//    and reads of them;
//  - INT 10h mode sets (the standard modes, the chips' modes, any number,
//    with bit 7), AH=10h palette functions and VESA calls (AX=4F00h-4F0Ah)
//    with random registers, the text functions; one program in eight also
//    calls any function and mode, which often ends it as unsupported;
//  - string stores (REP STOSB/W/D, MOVSB) and loads into and from the
//    video window A000h-BFFFh at random offsets and counts.
// The straight-line program cannot loop; a BIOS call that writes its
// results (palette blocks, VESA information) writes them into the video
// window or free memory, never over the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_guest {

struct CardProgram {
  std::vector<std::uint8_t> com;  // the .COM image (loaded at offset 100h)
  std::string adapter;            // pcsim card name
  int actions = 0;
  bool wild = false;  // calls any BIOS function (1 in 8), else only modelled ones
  bool endsInTextMode = true;
  // Run with `showpic run`'s recording and screenshot (every other seed:
  // they cost as much as the run).
  bool recorded = false;
};

// The card goes round all of the simulated PC's cards by seed.
CardProgram randomCardProgram(std::uint64_t seed);

}  // namespace fuzz_guest
