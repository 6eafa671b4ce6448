// `showpic disk PIC.EXE... -o PICTURES.IMG [--format SIZE] [--label TEXT]
// [--show SWITCHES] [--force]`: a FAT12 floppy image of the pictures and a
// SHOW.BAT that shows them in turn, for a real PC's drive, a drive
// emulator or an emulator's imgmount.
#pragma once

#include <CLI/CLI.hpp>

namespace showpic::cli {

void addDiskCommand(CLI::App& app);

}  // namespace showpic::cli
