#include "cli/make_command.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "dos/viewer_image.h"
#include "format/picture.h"
#include "make/colour.h"
#include "make/error.h"
#include "make/fit.h"
#include "make/load.h"
#include "make/output.h"
#include "make/picture_file.h"
#include "make/quantise.h"
#include "make/target.h"

namespace showpic::cli {
namespace {

namespace fs = std::filesystem;
using namespace showpic::make;

// DOS loads the whole file into conventional memory, of which about this
// much is free on a typical machine (640 KB less DOS, drivers and the
// command shell).
constexpr std::size_t LoadableBytes = 600 * 1024;

struct MakeArguments {
  std::vector<std::string> inputs;
  std::string output;
  std::string target;
  std::string size;
  int bits = 8;
  Fit fit = Fit::Contain;
  std::string background = "black";
  Dither dither = Dither::FloydSteinberg;
  int colours = 0;
  bool coloursGiven = false;  // else: all the target shows
  Encoding encoding = Encoding::Auto;
  bool force = false;
};

std::string targetHelp() {
  std::string help = "display to make the picture for (default vga256):";
  for (const Target& t : namedTargets())
    help += "\n  " + t.name + std::string(10 - t.name.size(), ' ') + std::to_string(t.width) + "x" +
            std::to_string(t.height) + ", " + std::to_string(t.maxColours()) + " colours" +
            (t.colours == ColourSpace::Ega ? " of the EGA's 64" : "");
  return help;
}

Target chosenTarget(const MakeArguments& args) {
  if (args.size.empty()) return *findTarget(args.target.empty() ? namedTargets().front().name : args.target);
  try {
    const auto [width, height] = parseSize(args.size);
    return customTarget(width, height, args.bits);
  } catch (const Error& e) {
    throw CLI::ValidationError("--size", e.what());
  }
}

// One input to one output file; throws on any failure.
void makeOne(const fs::path& input, const fs::path& output, const MakeArguments& args, const Target& target,
             Rgb background, int colours) {
  checkMayWrite(output, args.force);
  const RgbaImage fitted = fitImage(loadImage(input.string()), target, args.fit, background);
  ReducedPicture picture = reduceColours(fitted, target, colours, args.dither);
  putNearestColourFirst(picture, background);
  orderPaletteForRunLength(picture);
  const PictureFile file = composePictureFile(picture, args.encoding, viewerImage());
  writeFileAtomically(output, file.bytes, args.force);
  if (file.bytes.size() > LoadableBytes)
    std::cerr << "showpic: warning: " << output.string() << " is " << file.bytes.size()
              << " bytes; DOS loads programs into conventional memory, where about " << LoadableBytes / 1024
              << " KB are free, so it may not load (try --encoding rle or a smaller size)\n";
}

void run(const MakeArguments& args) {
  const Target target = chosenTarget(args);
  const int colours = args.coloursGiven ? args.colours : target.maxColours();
  if (colours < 2 || colours > target.maxColours())
    throw CLI::ValidationError("--colors", "must be 2 to " + std::to_string(target.maxColours()) + " for " +
                                               std::to_string(target.bitsPerPixel) + " bits per pixel");
  Rgb background;
  try {
    background = parseColour(args.background);
  } catch (const Error& e) {
    throw CLI::ValidationError("--background", e.what());
  }
  const std::vector<fs::path> inputs(args.inputs.begin(), args.inputs.end());
  std::vector<fs::path> outputs;
  try {
    outputs = outputPathsFor(inputs, args.output);
  } catch (const Error& e) {
    throw CLI::ValidationError("-o", e.what());
  }

  // Every input is tried, each failure reported; the exit status says
  // that something failed.
  std::vector<std::string> failures;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    try {
      makeOne(inputs[i], outputs[i], args, target, background, colours);
    } catch (const Error& e) {
      failures.push_back(e.what());
    } catch (const format::FormatError& e) {
      failures.push_back(inputs[i].string() + ": " + e.what());
    } catch (const std::bad_alloc&) {
      failures.push_back(inputs[i].string() + ": out of memory");
    }
  }
  if (failures.empty()) return;
  if (inputs.size() == 1) throw CommandError(failures.front());
  for (const std::string& failure : failures) std::cerr << "showpic: " << failure << "\n";
  throw CommandError(std::to_string(failures.size()) + " of " + std::to_string(inputs.size()) +
                     " pictures were not made");
}

}  // namespace

void addMakeCommand(CLI::App& app) {
  auto args = std::make_shared<MakeArguments>();
  CLI::App* make = app.add_subcommand("make", "Make self-displaying pictures from PNG, JPEG, BMP, GIF, TGA, PNM or PCX images");
  make->add_option("inputs", args->inputs, "images to make pictures of")->required();
  make->add_option("-o,--output", args->output,
                   "the .EXE to write; with several inputs a directory (ending in /), where each gets its DOS name")
      ->required();

  std::vector<std::string> names;
  for (const Target& t : namedTargets()) names.push_back(t.name);
  auto* target = make->add_option("-t,--target", args->target, targetHelp())->check(CLI::IsMember(names));
  auto* size = make->add_option("--size", args->size, "custom picture size WIDTHxHEIGHT instead of a target");
  make->add_option("--bits", args->bits, "bits per pixel of a custom size: 1, 2, 3, 4 or 8 (default 8)")
      ->check(CLI::IsMember({1, 2, 3, 4, 8}))
      ->needs(size);
  target->excludes(size);

  // Word-valued options: CLI11 checks the word, the table gives its value.
  const auto choice = [make](const char* name, auto& value, const auto& table, const char* help) {
    std::vector<std::string> words;
    for (const auto& [word, v] : table) words.push_back(word);
    make->add_option_function<std::string>(name, [&value, table](const std::string& word) { value = table.at(word); }, help)
        ->check(CLI::IsMember(words));
  };
  choice("--fit", args->fit, std::map<std::string, Fit>{{"contain", Fit::Contain}, {"cover", Fit::Cover}, {"stretch", Fit::Stretch}},
         "contain: the whole image, with bars (default); cover: the whole screen, cropped; stretch: both, out of shape");
  make->add_option("--background", args->background, "colour of the bars and of transparent areas: #RRGGBB or a name (default black)");
  choice("--dither", args->dither, std::map<std::string, Dither>{{"fs", Dither::FloydSteinberg}, {"none", Dither::None}},
         "fs: Floyd-Steinberg error diffusion (default); none");
  auto* colours = make->add_option("--colors,--colours", args->colours, "at most this many colours (default: all the target shows)");
  choice("--encoding", args->encoding,
         std::map<std::string, Encoding>{{"auto", Encoding::Auto}, {"rle", Encoding::RunLength}, {"raw", Encoding::Raw}},
         "auto: run-length or raw, whichever is smaller (default); rle; raw");
  make->add_flag("-f,--force", args->force, "replace output files that exist");
  make->footer(
      "The picture keeps its shape as a 4:3 monitor shows the mode (the pixels of 320x200, 640x350, 640x200 and\n"
      "720x348 are not square). A custom size gets the pixel shape of the mode it is shown in: 320x200 for\n"
      "256 colours up to 320x200, the EGA's for exactly 640x350, CGA's and Hercules' for their sizes at 2\n"
      "colours, square pixels otherwise.\n\n"
      "Examples:\n"
      "  showpic make photo.jpg -o PHOTO.EXE\n"
      "  showpic make photo.jpg -o PHOTO.EXE --target ega16 --fit cover\n"
      "  showpic make *.png -o pictures/ --target svga256\n"
      "  showpic make logo.png -o LOGO.EXE --size 160x100 --background white");
  make->callback([args, colours] {
    args->coloursGiven = colours->count() > 0;
    run(*args);
  });
}

}  // namespace showpic::cli
