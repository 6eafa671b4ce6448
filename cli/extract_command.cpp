#include "cli/extract_command.h"

#include <memory>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/input_file.h"
#include "cli/usage.h"
#include "display/screen.h"
#include "files/output_file.h"
#include "format/parse.h"
#include "format/png.h"

namespace showpic::cli {

namespace {

namespace F = showpic::format;

struct ExtractOptions {
  std::string file;
  std::string output;
  std::string adapter;  // empty: the picture as stored
  bool force = false;
};

// The largest picture written as stored: its pixels are decoded into
// memory at a byte each. No adapter shows more than 720x480 of a picture,
// and no DOS PC loads a file whose data holds more, but a run-length file
// of a few megabytes can claim 32767x32767 (a gigabyte decoded).
constexpr long long MaxStoredPixels = 64LL << 20;

// PNG depths hold 1, 2, 4 or 8 bits; a 3-bit picture goes into 4.
int pngDepthFor(int bitsPerPixel) { return bitsPerPixel == 3 ? 4 : bitsPerPixel; }

std::vector<uint8_t> storedPicturePng(const F::ParsedPicture& p) {
  const long long pixels = static_cast<long long>(p.header.width) * p.header.height;
  if (pixels > MaxStoredPixels)
    throw CommandError("the picture is " + std::to_string(p.header.width) + " x " + std::to_string(p.header.height) +
                       ", more than the " + std::to_string(MaxStoredPixels >> 20) +
                       " million pixels extract writes as stored; --as-shown writes what an adapter shows of it");
  F::IndexedImage image = F::decodePicture(p);
  std::vector<F::Rgb> palette(p.palette.begin(), p.palette.begin() + (1 << p.header.bitsPerPixel));
  // A one-bit picture's palette is unused (and zero in files that follow
  // the layout): it shows in the adapter's black and white.
  if (p.header.bitsPerPixel == showpic::layout::OneBitPerPixel)
    for (uint8_t value = 0; value < 2; ++value)
      palette[value] = display::shownColour(display::ScreenMode::Vga640x480x16, p.header, p.palette, value);
  return F::encodeIndexedPng(image, palette, pngDepthFor(p.header.bitsPerPixel));
}

std::vector<uint8_t> shownScreenPng(const F::ParsedPicture& p, const std::string& adapter) {
  const display::Adapter& shownBy = *display::findAdapter(adapter);
  if (!display::hasGraphics(shownBy))
    throw CommandError("the " + adapter +
                       " adapter shows no graphics (the viewer ends with \"No graphics card "
                       "available\" and exit code 1)");
  std::optional<display::ScreenMode> mode = display::screenModeFor(shownBy, p.header);
  if (!mode)
    throw CommandError("the " + adapter + " adapter cannot show " + (p.header.bitsPerPixel == 8 ? "an " : "a ") +
                       std::to_string(p.header.bitsPerPixel) +
                       "-bit picture (the viewer refuses it with \"Inappropriate video card.\" and exit code 2)");
  return F::encodeRgbPng(display::asShown(p.header, p.palette, p.data, shownBy, *mode));
}

void runExtract(const ExtractOptions& options) {
  files::checkDistinctFiles({options.file}, {options.output});
  files::checkMayWrite(options.output, options.force);
  std::vector<uint8_t> bytes = readInputFile(options.file);
  std::vector<uint8_t> png;
  try {
    F::ParsedPicture picture = F::parse(bytes);
    png = options.adapter.empty() ? storedPicturePng(picture) : shownScreenPng(picture, options.adapter);
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, options.file));
  }
  files::writeFileAtomically(options.output, png, options.force);
}

}  // namespace

void addExtractCommand(CLI::App& app) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App* extract =
      app.add_subcommand("extract",
                         "Write the picture of a self-displaying picture as PNG: indexed with its palette as stored, "
                         "or as an adapter's screen shows it");
  extract->add_option("FILE", options->file, "the self-displaying picture (.EXE)")->required();
  extract->add_option("-o,--output", options->output, "the PNG file to write")->required();
  extract
      ->add_option("--as-shown", options->adapter,
                   "write the whole screen, in RGB, as this adapter shows the picture: " + display::adapterList())
      ->check(CLI::IsMember(display::adapterNames()));
  extract->add_flag("-f,--force", options->force, "replace OUT if it exists");
  extract->footer(exitStatusSection({{"0", "the PNG was written"},
                                     {"1",
                                      "the file is not a picture of the format, the adapter cannot show it, "
                                      "or OUT cannot be written"},
                                     {"2", "the command line is wrong"}}) +
                  "\n\nExamples:\n"
                  "  showpic extract PHOTO.EXE -o photo.png\n"
                  "  showpic extract PHOTO.EXE -o shown.png --as-shown ega\n"
                  "  showpic extract PHOTO.EXE -o svga.png --as-shown vesa --force");
  extract->callback([options] { runExtract(*options); });
}

}  // namespace showpic::cli
