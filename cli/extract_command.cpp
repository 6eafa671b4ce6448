#include "cli/extract_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/control_bytes.h"
#include "cli/input_file.h"
#include "cli/usage.h"
#include "display/screen.h"
#include "files/output_file.h"
#include "format/parse.h"
#include "format/png.h"

namespace showpic::cli {

namespace {

namespace F = showpic::format;

namespace fs = std::filesystem;

struct ExtractOptions {
  std::vector<std::string> files;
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

// The picture's complete rows, as stored (a file cut short holds fewer
// than its header's height).
std::vector<uint8_t> storedPicturePng(const F::ParsedPicture& p) {
  const long long pixels = static_cast<long long>(p.header.width) * p.scan.completeRows;
  if (pixels > MaxStoredPixels)
    throw CommandError("the picture is " + std::to_string(p.header.width) + " x " + std::to_string(p.header.height) +
                       ", more than the " + std::to_string(MaxStoredPixels >> 20) +
                       " million pixels extract writes as stored; --as-shown writes what an adapter shows of it");
  F::PictureHeader complete = p.header;  // only the complete rows are decoded (and held)
  complete.height = p.scan.completeRows;
  F::IndexedImage image = F::decodePicture(complete, p.data);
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
  // The complete rows on the screen; the rest of it stays as the mode
  // clears it.
  F::PictureHeader complete = p.header;
  complete.height = p.scan.completeRows;
  return F::encodeRgbPng(display::asShown(complete, p.palette, p.data, shownBy, *mode));
}

// Several inputs, or an output that ends in "/" or is a directory: each
// input's PNG there, named from its stem (PHOTO.EXE gives PHOTO.png).
std::vector<fs::path> outputsOf(const ExtractOptions& options) {
  if (options.files.size() == 1 && !files::isDirectoryOutput(options.output)) return {options.output};
  std::error_code ec;
  if (!fs::is_directory(options.output, ec))
    throw CommandError(options.files.size() > 1 && options.output.back() != '/'
                           ? "with " + std::to_string(options.files.size()) +
                                 " inputs, the output must be a directory (end it with /)"
                           : "directory " + options.output + " does not exist");
  std::vector<fs::path> outputs;
  for (const std::string& file : options.files)
    outputs.push_back(fs::path(options.output) / fs::path(file).filename().replace_extension(".png"));
  return outputs;
}

// Writes one PNG. Returns a warning for a picture cut short, "" for none.
std::string extractOne(const std::string& file, const fs::path& output, const ExtractOptions& options) {
  std::vector<uint8_t> bytes = readInputFile(file);
  std::vector<uint8_t> png;
  std::string warning;
  try {
    F::ParsedPicture picture = F::parse(bytes, {.requireCompleteData = false});
    if (picture.scan.completeRows == 0)
      throw CommandError(file + ": no row of the picture is complete: " + picture.scan.problem);
    if (!picture.dataComplete())
      warning = file + " is cut short (" + picture.scan.problem + "): wrote its " +
                std::to_string(picture.scan.completeRows) + " complete rows of " +
                std::to_string(picture.header.height);
    png = options.adapter.empty() ? storedPicturePng(picture) : shownScreenPng(picture, options.adapter);
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, file));
  }
  files::writeFileAtomically(output, png, options.force);
  return warning;
}

void runExtract(const ExtractOptions& options) {
  const std::vector<fs::path> outputs = outputsOf(options);
  files::checkDistinctFiles(std::vector<fs::path>(options.files.begin(), options.files.end()), outputs);
  for (const fs::path& output : outputs) files::checkMayWrite(output, options.force);
  std::string lastFailure;
  size_t failed = 0;
  for (size_t i = 0; i < options.files.size(); ++i) {
    try {
      const std::string warning = extractOne(options.files[i], outputs[i], options);
      if (!warning.empty()) std::cerr << warningLine("extract", warning) << "\n";
    } catch (const std::runtime_error& e) {  // CommandError, or FileError from the file written
      lastFailure = e.what();
      ++failed;
      if (options.files.size() > 1) std::cerr << errorLine("extract", e.what()) << "\n";
    }
  }
  if (failed == 0) return;
  if (options.files.size() == 1) throw CommandError(lastFailure);
  throw CommandError(std::to_string(failed) + " of " + std::to_string(options.files.size()) +
                     " pictures were not extracted");
}

}  // namespace

void addExtractCommand(CLI::App& app) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App* extract =
      app.add_subcommand("extract",
                         "Write the picture of a self-displaying picture as PNG: indexed with its palette as stored, "
                         "or as an adapter's screen shows it");
  extract->add_option("FILE", options->files, "the self-displaying pictures (.EXE)")->required();
  extract
      ->add_option("-o,--output", options->output,
                   "the PNG file to write, - for standard output; with several inputs a directory (DIR/), where "
                   "each gets its input's name with .png")
      ->required();
  extract
      ->add_option("--as-shown", options->adapter,
                   "write the whole screen, in RGB, as this adapter shows the picture: " + display::adapterList())
      ->check(CLI::IsMember(display::adapterNames()));
  extract->add_flag("-f,--force", options->force, "replace outputs that exist");
  extract->footer(exitStatusSection({{"0", "the PNG was written"},
                                     {"1",
                                      "a file is not a picture of the format, the adapter cannot show it, "
                                      "or an output cannot be written (the others are still extracted)"},
                                     {"2", "the command line is wrong"}}) +
                  "\n\nExamples:\n"
                  "  showpic extract PHOTO.EXE -o photo.png\n"
                  "  showpic extract PHOTO.EXE -o shown.png --as-shown ega\n"
                  "  showpic extract PHOTO.EXE -o svga.png --as-shown vesa --force\n"
                  "  showpic extract *.EXE -o pictures/\n"
                  "  showpic extract PHOTO.EXE -o - | display");
  extract->callback([options] { runExtract(*options); });
}

}  // namespace showpic::cli
