// `showpic info FILE.EXE [--json]`: what a self-displaying picture holds.
#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "format/parse.h"

namespace showpic::cli {

void addInfoCommand(CLI::App& app);

// The description `info --json` prints: size, depth, encoding, data, the
// matching target and what each adapter makes of the picture.
nlohmann::ordered_json describePicture(const std::string& file, const format::ParsedPicture& picture);

}  // namespace showpic::cli
