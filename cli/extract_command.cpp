#include "cli/extract_command.h"

#include <memory>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/input_file.h"
#include "format/display.h"
#include "format/parse.h"
#include "format/png.h"
#include "make/output.h"

namespace showpic::cli {

namespace {

namespace F = showpic::format;

struct ExtractOptions {
  std::string file;
  std::string output;
  std::string adapter;  // empty: the picture as stored
  bool force = false;
};

// PNG depths hold 1, 2, 4 or 8 bits; a 3-bit picture goes into 4.
int pngDepthFor(int bitsPerPixel) { return bitsPerPixel == 3 ? 4 : bitsPerPixel; }

std::vector<uint8_t> storedPicturePng(const F::ParsedPicture& p) {
  F::IndexedImage image = F::decodePicture(p);
  std::vector<F::Rgb> palette(p.palette.begin(), p.palette.begin() + (1 << p.header.bitsPerPixel));
  // A one-bit picture's palette is unused (and zero in files that follow
  // the layout): it shows in the adapter's black and white.
  if (p.header.bitsPerPixel == showpic::layout::OneBitPerPixel)
    for (uint8_t value = 0; value < 2; ++value)
      palette[value] = F::shownColour(F::ScreenMode::Vga640x480x16, p.header, p.palette, value);
  return F::encodeIndexedPng(image, palette, pngDepthFor(p.header.bitsPerPixel));
}

std::vector<uint8_t> shownScreenPng(const F::ParsedPicture& p, const std::string& adapter) {
  std::optional<F::ScreenMode> mode = F::screenModeFor(adapter, p.header);
  if (!mode)
    throw CommandError("the " + adapter + " adapter cannot show a " + std::to_string(p.header.bitsPerPixel) +
                       "-bit picture (the viewer refuses it with \"Inappropriate video card.\")");
  return F::encodeRgbPng(F::asShown(p.header, p.palette, p.data, *mode));
}

void runExtract(const ExtractOptions& options) {
  make::checkMayWrite(options.output, options.force);
  std::vector<uint8_t> bytes = readInputFile(options.file);
  std::vector<uint8_t> png;
  try {
    F::ParsedPicture picture = F::parse(bytes);
    png = options.adapter.empty() ? storedPicturePng(picture) : shownScreenPng(picture, options.adapter);
  } catch (const F::FormatError& e) {
    throw CommandError(options.file + ": " + e.what());
  }
  make::writeFileAtomically(options.output, png, options.force);
}

}  // namespace

void addExtractCommand(CLI::App& app) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App* extract = app.add_subcommand(
      "extract", "Write the picture of a self-displaying picture as PNG: indexed with its palette as stored, "
                 "or as an adapter's screen shows it");
  extract->add_option("FILE", options->file, "the self-displaying picture (.EXE)")->required();
  extract->add_option("-o,--output", options->output, "the PNG file to write")->required();
  extract
      ->add_option("--as-shown", options->adapter,
                   "write the whole screen, in RGB, as this adapter shows the picture")
      ->check(CLI::IsMember(std::vector<std::string>(F::adapterNames().begin(), F::adapterNames().end())));
  extract->add_flag("-f,--force", options->force, "replace OUT if it exists");
  extract->callback([options] { runExtract(*options); });
}

}  // namespace showpic::cli
