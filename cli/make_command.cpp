#include "cli/make_command.h"

#include <sched.h>
#include <sys/stat.h>
#include <vips/vips8>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_error.h"
#include "cli/control_bytes.h"
#include "cli/input_file.h"
#include "cli/progress_bar.h"
#include "cli/usage.h"
#include "display/screen.h"
#include "dos/tools/viewer_image.h"
#include "files/output_file.h"
#include "make/batch_outputs.h"
#include "make/colour.h"
#include "make/decoder_server.h"
#include "make/error.h"
#include "make/load_contained.h"
#include "make/make_picture.h"
#include "make/tone.h"

namespace showpic::cli {
namespace {

namespace fs = std::filesystem;
using namespace showpic::make;

// How make names standard input to the code that reads it.
const fs::path StandardInput = "/dev/stdin";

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
  int page = 1;
  int jobs = 0;  // 0: every core
  std::optional<int> colours;
  MakeOptions options;
  std::string background = "black";
  std::string sourceAspect;
  bool force = false;
  bool createDirectory = false;
  bool quiet = false;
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

std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// How the source was fitted, when its shape changed on the way.
std::string fitting(const FittedSource& source, const MadePicture& made, const MakeOptions& options) {
  const Target& target = options.target;
  const Fit fit = options.fit;
  const Placement& p = made.placement;
  const int width = source.sourceWidth, height = source.sourceHeight;
  if (p == Placement{width, height, 0, 0} && p.width == target.width && p.height == target.height)
    return "; taken over pixel for pixel";
  if (fit == Fit::Stretch) return "; stretched to the screen, out of its shape";
  const bool bars = p.width < target.width || p.height < target.height;
  const bool cropped = p.width > target.width || p.height > target.height;
  const bool blocks =
      options.resample == Resample::Nearest && p.width % width == 0 && p.height % height == 0 && p.width > width;
  std::string scaled = "; scaled to " + size(p.width, p.height);
  if (blocks) scaled += " in blocks of " + size(p.width / width, p.height / height);
  if (bars) return scaled + ", with bars " + (p.width < target.width ? "at the sides" : "above and below");
  if (cropped) return scaled + ", cropped " + (p.width > target.width ? "at the sides" : "above and below");
  return blocks ? scaled : "";
}

struct Outcome {
  std::string line{};  // what the input became, or why not
  std::vector<std::string> warnings{};
  bool made = false;
};

// One input to one output file; its image decoded by a child of `server`
// where there is one.
Outcome makeOne(const fs::path& input, const fs::path& output, const MakeArguments& args, const DecoderServer* server) {
  const Target& target = args.options.target;
  // The image is decoded and fitted in a process of its own (a hostile
  // file ends that one, not the batch).
  const FitRequest request = fitRequestOf(args.options);
  std::vector<std::uint8_t> bytes = readInputFile(input.string());
  FittedSource source = server ? server->fit(std::move(bytes), input.string(), args.page - 1, request)
                               : fitContained(std::move(bytes), input.string(), args.page - 1, request);
  const Placement placement = placeImage(source.sourceWidth, source.sourceHeight, target, request.framing);
  const MadePicture made = makePicture(std::move(source.fitted), placement, input.string(), args.options);
  files::writeFileAtomically(output, made.file.bytes, args.force);
  Outcome outcome;
  outcome.made = true;
  outcome.line = shownName(input.string()) + " -> " + shownName(output.string()) + ": " +
                 size(target.width, target.height) + ", " +
                 std::to_string(args.options.colours != 0 ? args.options.colours : target.maxColours()) + " colours, " +
                 std::to_string(made.file.bytes.size()) + " bytes, from " +
                 size(source.sourceWidth, source.sourceHeight) + fitting(source, made, args.options);
  if (made.file.bytes.size() > LoadableBytes)
    outcome.warnings.push_back(shownName(output.string()) + " is " + std::to_string(made.file.bytes.size()) +
                               " bytes; DOS loads programs into conventional memory, where about " +
                               std::to_string(LoadableBytes / 1024) +
                               " KB are free, so it may not load (try --encoding rle or a smaller size)");
  if (const std::string cut = display::cutOnEveryAdapter(made.file.header); !cut.empty())
    outcome.warnings.push_back("no adapter shows all of " + shownName(output.string()) + ": " + cut);
  return outcome;
}

Outcome tryMakeOne(const fs::path& input, const fs::path& output, const MakeArguments& args,
                   const DecoderServer* server) {
  try {
    return makeOne(input, output, args, server);
  } catch (const FileError& e) {
    return {reportedMessage(e, input.string())};
  } catch (const CommandError& e) {
    return {e.what()};
  } catch (const std::bad_alloc&) {
    return {input.string() + ": out of memory"};
  } catch (const vips::VError& e) {
    return {input.string() + ": " + imageLibraryError(e)};
  }
}

// The processors this process may run on: those taskset or a container's
// cpuset leave it, not every one the machine has.
std::size_t usableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

// One image a worker, as many workers as cores (or --jobs); each picture's
// lines are printed in the order of the inputs, as soon as they are known.
std::vector<Outcome> makeAll(const std::vector<fs::path>& inputs, const std::vector<fs::path>& outputs,
                             MakeArguments& args) {
  // --jobs is how many cores the command takes in all.
  const std::size_t cores = args.jobs > 0 ? static_cast<std::size_t>(args.jobs) : usableCores();
  const std::size_t workers = std::min(cores, inputs.size());
  // The cores are the workers': libimagequant gets one thread a picture
  // (on 320x200 photos it gave the same pictures as with two), and its
  // second thread only where a lone picture has a core to spare for it.
  if (workers > 1 || cores < 2) args.options.quantiserThreads = 1;
  // Workers side by side would each start a new program for a child (a
  // lone worker's process stays single-threaded and copies itself).
  std::optional<DecoderServer> server;
  if (workers > 1) server.emplace();

  std::vector<std::optional<Outcome>> outcomes(inputs.size());
  std::mutex mutex;
  std::size_t nextToPrint = 0;
  std::atomic<std::size_t> next{0};
  ProgressBar bar(inputs.size());
  const auto work = [&] {
    for (std::size_t i; (i = next++) < inputs.size();) {
      Outcome outcome = tryMakeOne(inputs[i], outputs[i], args, server ? &*server : nullptr);
      const std::lock_guard lock(mutex);
      outcomes[i] = std::move(outcome);
      for (; nextToPrint < outcomes.size() && outcomes[nextToPrint]; ++nextToPrint) {
        const Outcome& o = *outcomes[nextToPrint];
        // A failure's message may quote names as a library gave them.
        if (!o.made && inputs.size() > 1) bar.print(stderr, errorLine("make", o.line));
        if (o.made && !args.quiet) bar.print(args.output == files::StandardOutput ? stderr : stdout, o.line);
        for (const std::string& warning : o.warnings) bar.print(stderr, warningLine("make", warning));
      }
      bar.advance();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  std::vector<Outcome> all;
  for (auto& o : outcomes) all.push_back(std::move(*o));
  return all;
}

// "-" is standard input, read once; its picture is named STDIN.EXE in a
// directory.
std::vector<fs::path> inputPaths(const std::vector<std::string>& given) {
  std::vector<fs::path> paths;
  for (const std::string& input : given) paths.push_back(input == "-" ? StandardInput : fs::path(input));
  if (std::count(paths.begin(), paths.end(), StandardInput) > 1)
    throw UsageError("- (standard input) is given more than once; it can be read only once");
  return paths;
}

// What a user may not have meant: an input given twice (each time makes a
// picture of its own), an output that DOS would not start by its name.
std::vector<std::string> namingWarnings(const std::vector<fs::path>& inputs, const std::string& output) {
  std::vector<std::string> warnings;
  std::map<std::pair<dev_t, ino_t>, fs::path> seen;
  for (const fs::path& input : inputs) {
    struct stat st {};
    if (input == StandardInput || ::stat(input.c_str(), &st) != 0) continue;
    const auto [first, isNew] = seen.emplace(std::pair(st.st_dev, st.st_ino), input);
    if (!isNew)
      warnings.push_back(shownName(input.string()) + " is given twice" +
                         (first->second == input ? "" : " (also as " + shownName(first->second.string()) + ")") +
                         ": each makes a picture of its own");
  }
  const fs::path out(output);
  std::string extension = out.extension().string();
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (inputs.size() == 1 && !files::isDirectoryOutput(output) && output != files::StandardOutput && extension != ".EXE")
    warnings.push_back(shownName(output) + " does not end in .EXE: DOS runs a program only under a name that does");
  return warnings;
}

void run(MakeArguments& args) {
  MakeOptions& options = args.options;
  options.target = chosenTarget(args);
  const Target& target = options.target;
  if (args.colours) {
    const int most = target.maxColours();
    const std::string bits = std::to_string(target.bitsPerPixel) + "-bit pictures";
    if (most == 2 && *args.colours != 2)
      throw UsageError(bits + " have exactly 2 colours, not --colours " + std::to_string(*args.colours));
    if (*args.colours < 2 || *args.colours > most)
      throw UsageError("--colours must be from 2 to " + std::to_string(most) + " for " + bits + ", not " +
                       std::to_string(*args.colours));
    options.colours = *args.colours;
  }
  try {
    options.background = parseColour(args.background);
  } catch (const Error& e) {
    throw CLI::ValidationError("--background", e.what());
  }
  try {
    if (!args.sourceAspect.empty()) options.sourceAspect = parseSourceAspect(args.sourceAspect);
  } catch (const Error& e) {
    throw CLI::ValidationError("--source-aspect", e.what());
  }
  options.viewer = viewerImage();

  const std::vector<fs::path> inputs = inputPaths(args.inputs);
  std::vector<fs::path> outputs;
  try {
    outputs = outputPathsOf(inputs, args.output);
  } catch (const Error& e) {
    throw CLI::ValidationError("-o", e.what());
  }
  try {
    checkOutputs(outputs, inputs, args.force, args.createDirectory);
  } catch (const MissingDirectory& e) {
    throw CommandError(std::string(e.what()) + " (--mkdir creates it)");
  } catch (const Error& e) {
    throw CommandError(e.what());
  }
  for (const std::string& warning : namingWarnings(inputs, args.output))
    std::cerr << warningLine("make", warning) << "\n";

  const std::vector<Outcome> outcomes = makeAll(inputs, outputs, args);
  const auto failed = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return !o.made; });
  if (failed == 0) return;
  // A single input's failure is the command's message; a batch's are
  // printed as they happen and summed up.
  if (inputs.size() == 1) throw CommandError(outcomes.front().line);
  throw CommandError(std::to_string(failed) + " of " + std::to_string(inputs.size()) + " pictures were not made");
}

}  // namespace

void addMakeCommand(CLI::App& app) {
  auto args = std::make_shared<MakeArguments>();
  CLI::App* make = app.add_subcommand("make",
                                      "Make self-displaying pictures from images: PNG, JPEG, GIF, WebP, TIFF, "
                                      "HEIF/AVIF, JPEG XL, SVG, BMP, TGA, PNM, PCX");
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

  MakeOptions& options = args->options;
  // Word-valued options: CLI11 checks the word, the table gives its value.
  const auto choice = [make](const char* name, auto& value, const auto& table, const char* help) {
    std::vector<std::string> words;
    for (const auto& [word, v] : table) words.push_back(word);
    make->add_option_function<std::string>(
            name, [&value, table](const std::string& word) { value = table.at(word); }, help)
        ->check(CLI::IsMember(words));
  };
  choice(
      "--fit", options.fit,
      std::map<std::string, Fit>{{"contain", Fit::Contain}, {"cover", Fit::Cover}, {"stretch", Fit::Stretch}},
      "contain: the whole image, with bars (default); cover: the whole screen, cropped; stretch: both, out of shape");
  choice("--resample", options.resample,
         std::map<std::string, Resample>{{"smooth", Resample::Smooth}, {"nearest", Resample::Nearest}},
         "smooth: Lanczos in linear light, for photos (default); nearest: every pixel keeps its colour, scaled up "
         "in whole-number blocks where they keep the shape within 5%, for pixel art and icons");
  make->add_option("--source-aspect", args->sourceAspect,
                   "square|W:H: the source's shape on its own screen, square pixels or the whole frame's W:H, "
                   "such as 4:3 for a 320x200 picture of the DOS era (default: square pixels, but an image of "
                   "exactly the target's size has the target's pixels)");
  make->add_option("--background", args->background,
                   "colour of the bars and of transparent areas, never changed by the tone options: #RRGGBB, #RGB or a "
                   "CSS colour name such as navy or hotpink (default black)");
  choice(
      "--dither", options.dither,
      std::map<std::string, Dither>{{"fs", Dither::FloydSteinberg},
                                    {"ordered", Dither::Ordered},
                                    {"none", Dither::None}},
      "fs: Floyd-Steinberg error diffusion (default; for two colours, its dots then placed for the eye); ordered: an "
      "8x8 Bayer matrix, the classic CGA/EGA look; none");
  make->add_option("--colours,--colors", args->colours, "at most this many colours (default: all the target shows)")
      ->check(atLeast<int>(0));
  make->add_option("--brightness", options.brightness, "-100 to 100: lighter or darker, in percent (default 0)")
      ->check(within(MinToneStrength, MaxToneStrength));
  make->add_option("--contrast", options.contrast, "-100 to 100: more or less contrast, in percent (default 0)")
      ->check(within(MinToneStrength, MaxToneStrength));
  make->add_option_function<double>(
          "--gamma", [&options](double g) { options.gamma = g; },
          "0.1 to 10: above 1 lightens the middle tones (default 1; for the two-colour targets cga and hercules " +
              plainNumber(DefaultMonochromeGamma) +
              ", so that the share of white dots follows a photo's lightness, or 1 with --dither none)")
      ->check(within(MinGamma, MaxGamma));
  make->add_option("--page", args->page, "the frame of an animated or multi-page image, 1 the first (default)")
      ->check(atLeast<int>(1));
  choice("--encoding", options.encoding,
         std::map<std::string, format::EncodingChoice>{{"auto", format::EncodingChoice::Smaller},
                                                       {"rle", format::EncodingChoice::RunLength},
                                                       {"raw", format::EncodingChoice::Raw}},
         "auto: run-length or raw, whichever is smaller (default); rle; raw");
  make->add_flag("-f,--force", args->force, "replace output files that exist");
  make->add_flag("--mkdir", args->createDirectory, "create the output directory if it does not exist");
  make->add_flag("-q,--quiet", args->quiet, "print nothing for the pictures made (failures are still reported)");
  make->add_option("-j,--jobs", args->jobs,
                   "processor cores to use in all, one picture a core at a time (default: every core make may run on)")
      ->check(atLeast<int>(1));
  make->footer(
      "The picture keeps its shape as a 4:3 monitor shows the mode (the pixels of 320x200, 640x350, 640x200 and\n"
      "720x348 are not square); an image of exactly the target's size is taken over pixel for pixel. A custom\n"
      "size gets the pixel shape of the mode it is shown in: 320x200 for 256 colours up to 320x200, the EGA's\n"
      "for exactly 640x350, CGA's and Hercules' for their sizes at 2 colours, square pixels otherwise.\n"
      "--source-aspect 4:3 gives a 320x200 picture of the DOS era its 4:3 shape on every target. Brightness,\n"
      "contrast and gamma change the picture only: bars and transparent areas are --background as the\n"
      "display shows it.\n\n"
      "Each input gets one line on standard output saying what it became (on standard error with -o -, which\n"
      "writes the program to standard output); - is standard input. In a directory\n"
      "each picture is named from its input in DOS's 8.3 form, in ASCII (Ü as U, фото as FOTO, 日本語 as RIBENYU,\n"
      "standard input as STDIN); a name that is a DOS device (CON, PRN, AUX, NUL, COM1-9,\n"
      "LPT1-9, CLOCK$) or that an earlier input of the run took gets a numbered tail (PHOTO~1.EXE). Every\n"
      "output is checked before any image is read: existing files are refused all at once unless --force.\n\n" +
      exitStatusSection({
          {"0", "every picture was made"},
          {"1", "an input could not be read or made, or an output not written (each failure is named)"},
          {"2", "the command line is wrong"},
      }) +
      "\n\nExamples:\n"
      "  showpic make photo.jpg -o PHOTO.EXE\n"
      "  showpic make photo.jpg -o PHOTO.EXE --target ega16 --fit cover --dither ordered\n"
      "  showpic make *.jpg -o pictures/ --mkdir --target svga256\n"
      "  showpic make logo.png -o LOGO.EXE --size 160x100 --background white\n"
      "  showpic make icon.png -o ICON.EXE --resample nearest --background navy\n"
      "  showpic make dos-era.pcx -o DOSERA.EXE --target ega16 --source-aspect 4:3");
  make->callback([args] { run(*args); });
}

}  // namespace showpic::cli
