// The fuzz targets: each takes one input as a file would hold it, runs the
// host code that reads such files, and checks what must hold for any input.
// Expected refusals (the library's own error types) are part of normal
// behaviour; anything else that escapes (InvariantBroken, another
// exception, a sanitizer report) is a fault.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace showpic::fuzz {

using Target = void (*)(std::span<const std::uint8_t> input);

// A self-displaying picture file: parse, decode, what each adapter shows,
// and compose/parse round trips of whatever parses.
void pictureFile(std::span<const std::uint8_t> input);
// Any image file `make` loads (PNG, JPEG, GIF, WebP, TIFF, BMP, TGA, PNM, PCX, ...).
void imageFile(std::span<const std::uint8_t> input);
// An SVG (plain or gzip-compressed), fitted to a small screen.
void svgFile(std::span<const std::uint8_t> input);
// A HEIF/AVIF or JPEG XL file (bare or in its container), fitted to a
// small screen.
void heifJxlFile(std::span<const std::uint8_t> input);
// One run-length line: a 16-bit line length, then codes.
void runLengthLine(std::span<const std::uint8_t> input);
// A file given to `showpic info` and `showpic extract`.
void cliCommands(std::span<const std::uint8_t> input);
// A PNG as `showpic` reads it.
void pngFile(std::span<const std::uint8_t> input);

struct NamedTarget {
  std::string_view name;  // also the folder of its seeds and kept inputs
  Target run;
};

inline constexpr NamedTarget Targets[] = {
    {"picture_file", pictureFile},  {"image_file", imageFile}, {"run_length_line", runLengthLine},
    {"cli_commands", cliCommands},  {"png_file", pngFile},     {"svg_file", svgFile},
    {"heif_jxl_file", heifJxlFile},
};

}  // namespace showpic::fuzz
