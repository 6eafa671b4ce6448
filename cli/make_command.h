// `showpic make`: self-displaying pictures from ordinary images.
#pragma once

#include <CLI/CLI.hpp>

namespace showpic::cli {

void addMakeCommand(CLI::App& app);

}  // namespace showpic::cli
