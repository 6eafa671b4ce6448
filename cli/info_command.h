// `showpic info FILE.EXE [--json]`: what a self-displaying picture holds.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "format/parse.h"

namespace showpic::cli {

// knownViewer: the viewer image this build makes files with (empty: none).
// A file that carries its code but whose entry jump misses its start gets
// a warning; one that carries it whole is described as running on any PC
// from the 8088 on (the viewer is 8086 code).
void addInfoCommand(CLI::App& app, std::span<const uint8_t> knownViewer = {});

// The description `info --json` prints: size, depth, encoding, data, the
// matching target and what each adapter makes of the picture.
// With the file's bytes and the known viewer, it also names the processor
// the picture needs when the file carries that viewer.
nlohmann::ordered_json describePicture(const std::string& file, const format::ParsedPicture& picture,
                                       std::span<const uint8_t> fileBytes = {},
                                       std::span<const uint8_t> knownViewer = {});

}  // namespace showpic::cli
