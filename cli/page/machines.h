// The PCs a picture's page offers to run it on: each is a DOSBox-X
// machine and CPU type in the browser and the same adapter and processor
// in the simulated PC, which makes the page's preview.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "format/picture.h"
#include "pcsim/machine.h"

namespace showpic::cli::page {

struct PageMachine {
  std::string_view id;       // in the page's address: #machine=xt-cga
  std::string_view label;    // what the reader picks: "IBM PC/XT: 8088, CGA"
  std::string_view adapter;  // the card, by its `showpic run --adapter` name
  pcsim::CpuModel cpu;
  std::string_view dosboxMachine;  // DOSBox-X's machine= ...
  std::string_view dosboxCpu;      // ... cputype= ...
  int cycles;                      // ... and cycles=fixed N: the speed of that PC
};

// Oldest first: an IBM PC/XT and an AT, then 386 and 486 PCs with every
// card the viewer knows and DOSBox-X has.
std::span<const PageMachine> pageMachines();
const PageMachine* findPageMachine(std::string_view id);

// Whether the viewer shows the picture on this machine: true when, run in
// the simulated PC with that card and processor, it waits for a key.
using ShowsOn = std::function<bool(const PageMachine&)>;

// The machine a picture is made for: the oldest in the list whose card
// shows the whole picture as it was made, none of it cut or squashed
// (display::showsWhole), and on which it shows. Nothing when no machine
// shows it.
const PageMachine* machineFor(const format::PictureHeader& header, const ShowsOn& showsOn);

// The list as the page's script reads it.
nlohmann::ordered_json machinesJson();

}  // namespace showpic::cli::page
