// `showpic extract FILE.EXE -o OUT.png [--as-shown ADAPTER] [--force]`:
// the picture of any self-displaying picture file as a PNG.
#pragma once

#include <CLI/CLI.hpp>

namespace showpic::cli {

void addExtractCommand(CLI::App& app);

}  // namespace showpic::cli
