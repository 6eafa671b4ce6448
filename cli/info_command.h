// `showpic info FILE.EXE [--json]`: what a self-displaying picture holds.
#pragma once

#include <CLI/CLI.hpp>

namespace showpic::cli {

void addInfoCommand(CLI::App& app);

}  // namespace showpic::cli
