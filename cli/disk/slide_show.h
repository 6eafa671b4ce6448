// SHOW.BAT, the batch file on a disk of pictures: it runs each picture
// in turn with its switches, then waits for a key (DOS's PAUSE). Its
// lines end in CR LF and use only what the batch language of DOS 2.0
// has, so it runs on every DOS an XT may have: no "@" before ECHO OFF
// (DOS 3.3), no CALL, no CLS (DOSBox-X's shell is unsafe with it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace showpic::cli::disk {

inline constexpr std::string_view SlideShowName = "SHOW.BAT";

struct Slide {
  std::string program;   // the picture's DOS name
  std::string switches;  // its command tail, without the leading space
};

std::string slideShowBatch(const std::vector<Slide>& slides);

// Why DOS cannot take `switches` as a command tail in a batch file ("" if
// it can): % would be a batch parameter, < > | redirections, and a
// command line holds at most 127 characters with the program's name.
std::string whyNotSwitches(std::string_view switches);

}  // namespace showpic::cli::disk
