// `showpic page PIC.EXE... -o DIR [--title TEXT] [--machine ID] [--force]`:
// writes a static web folder in which each picture runs in the reader's
// browser, on an emulated DOS PC of the kind it was made for.
#pragma once

#include <CLI/CLI.hpp>

namespace showpic::cli {

void addPageCommand(CLI::App& app);

}  // namespace showpic::cli
