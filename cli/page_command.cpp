#include "cli/page_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/control_bytes.h"
#include "cli/input_file.h"
#include "cli/page/assets.h"
#include "cli/page/folder.h"
#include "cli/page/machines.h"
#include "cli/page/site.h"
#include "cli/page/text.h"
#include "cli/picture_on_show.h"
#include "cli/usage.h"
#include "display/screen.h"
#include "files/dos_names.h"
#include "format/layout.h"
#include "format/parse.h"
#include "format/png.h"

namespace showpic::cli {

namespace {

namespace fs = std::filesystem;

struct PageOptions {
  std::vector<std::string> files;
  std::string output;
  std::optional<std::string> title;  // the gallery's, or a lone picture's page's
  std::string machine;               // empty: each picture's own
  bool force = false;
  bool mkdir = false;
};

constexpr const char* DefaultGalleryTitle = "Pictures";

// The most DOS loads of a program: the executable header counts 512-byte
// pages in 16 bits.
constexpr size_t LargestProgram = size_t{0xFFFF} * layout::ExePageBytes;

// What finding a picture's PC may cost it in the simulated PC, over every
// PC tried: the viewer waits for a key after about a million instructions
// (1.2 million for 640x480 in 256 colours on VESA), so a program that does
// not within twenty (a loop at its entry) is given up after some 0.6 s
// rather than run to the end of the budget on each of ten PCs.
constexpr uint64_t PictureInstructionBudget = 20'000'000;
// ... and in virtual time: a program that sleeps with HLT costs few
// instructions, and the viewer's longest hold is 99 s.
constexpr double PictureSecondsLimit = 120;

pcsim::MachineConfig configOn(const page::PageMachine& machine, uint64_t budget) {
  pcsim::MachineConfig config;
  config.adapter = std::string(machine.adapter);
  config.cpu = machine.cpu;
  config.instructionBudget = budget;
  config.secondsLimit = PictureSecondsLimit;
  return config;
}

// The picture's runs in the simulated PC, within one budget.
class PictureRuns {
 public:
  PictureRuns(std::string path, std::span<const uint8_t> program) : path_(std::move(path)), program_(program) {}

  // The picture's screen on that machine, or nothing when the viewer does
  // not show it there (a processor it refuses, say). Throws CommandError
  // once the budget is spent.
  std::optional<pcsim::Image> screenOn(const page::PageMachine& machine) {
    ShownRun run = runUntilKeyWait(configOn(machine, PictureInstructionBudget - spent_), program_, "");
    spent_ += run.result.instructions;
    if (run.result.outcome == pcsim::Outcome::BudgetExhausted)
      throw CommandError(path_ + ": the program does not wait for a key within " +
                         std::to_string(PictureInstructionBudget / 1'000'000) + " million instructions or " +
                         std::to_string(static_cast<int>(PictureSecondsLimit)) + " s in the simulated PC (tried on " +
                         std::string(machine.label) + "): not a picture the page can show");
    if (!run.waiting()) return std::nullopt;
    return run.machine->screen();
  }

 private:
  std::string path_;
  std::span<const uint8_t> program_;
  uint64_t spent_ = 0;
};

// The program as DOS loads it: what follows the bytes its executable
// header counts is never loaded, and is left out of the page with a word
// (a picture with 200 MB behind it would make a page of 270 MB).
std::vector<uint8_t> programOf(const std::string& path, const std::string& name) {
  std::vector<uint8_t> bytes = readInputHead(path, LargestProgram + 1);
  const size_t loaded = format::parse(bytes, {.requireCompleteData = false}).exe.declaredFileBytes();
  if (bytes.size() > loaded) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    const std::string behind = error ? "the bytes" : "the " + std::to_string(size - loaded) + " bytes";
    std::cerr << "showpic page: " << name << ": " << behind
              << " behind its program are not loaded by DOS; the page leaves them out\n";
    bytes.resize(loaded);
    bytes.shrink_to_fit();
  }
  return bytes;
}

page::PagePicture pagePicture(const std::string& path, const std::string& dosName, const PageOptions& options) {
  page::PagePicture p;
  const std::string name = shownName(path);
  p.title = page::validUtf8(fs::path(path).stem().string());
  p.dosName = dosName;
  try {
    p.program = programOf(path, name);
    PictureRuns runs(name, p.program);
    std::optional<pcsim::Image> screen;
    p.header = format::parse(p.program, {.requireCompleteData = false}).header;
    if (!options.machine.empty()) {
      p.machine = page::findPageMachine(options.machine);
      screen = runs.screenOn(*p.machine);
      if (!screen)
        throw CommandError(name + ": the picture does not show on " + std::string(p.machine->label) +
                           " in the simulated PC");
    } else {
      p.machine = page::machineFor(p.header, [&](const page::PageMachine& m) {
        screen = runs.screenOn(m);
        return screen.has_value();
      });
      if (!p.machine) throw CommandError(name + ": no PC the page offers shows this picture in the simulated PC");
    }
    format::RgbImage preview = display::scaledToFourThree(*screen);
    p.previewWidth = preview.width;
    p.previewHeight = preview.height;
    p.previewPng = format::encodeRgbPng(preview);
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, name));
  }
  return p;
}

// Each input's program name in the folder: make's DOS names, with their
// numbered tails for devices (NUL~1.EXE) and for names taken before; in a
// gallery INDEX.EXE is taken, as its page would be the gallery's.
std::vector<std::string> programNames(const std::vector<std::string>& files) {
  const std::vector<fs::path> inputs(files.begin(), files.end());
  return files::dosNamesFor(inputs,
                            files.size() > 1 ? std::vector<std::string>{"INDEX.EXE"} : std::vector<std::string>{});
}

void runPage(const PageOptions& options) {
  const page::PageAssets& assets = page::pageAssets();
  if (assets.emulator.empty())
    throw CommandError(
        "this showpic was built without the emulator for its pages (web/node_modules was "
        "missing: run scripts/install-deps, then build again)");
  const page::FolderOptions folderOptions{.replace = options.force, .makeParents = options.mkdir};
  fs::path folder;
  try {
    folder = page::pageFolderNamed(options.output);
    page::checkMayWriteFolder(folder, folderOptions);
  } catch (const FileError& e) {
    throw CommandError(e.what());
  }
  const bool gallery = options.files.size() > 1;
  const std::vector<std::string> names = programNames(options.files);
  std::vector<page::PagePicture> pictures;
  for (size_t i = 0; i < options.files.size(); ++i)
    pictures.push_back(pagePicture(options.files[i], names[i], options));
  if (!gallery && options.title) pictures.front().title = page::validUtf8(*options.title);
  const std::vector<page::SiteFile> files =
      page::siteFiles(pictures, assets, page::validUtf8(options.title.value_or(DefaultGalleryTitle)));
  try {
    page::writeFolder(folder, files, folderOptions);
  } catch (const std::exception& e) {
    throw CommandError(std::string(e.what()));
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    const page::PagePicture& p = pictures[i];
    std::cout << "showpic page: " << shownName(options.files[i]) << " runs on " << p.machine->label;
    if (fs::path(options.files[i]).filename() != p.dosName) std::cout << " as " << p.dosName;
    std::cout << "\n";
  }
  std::cout << "showpic page: wrote " << shownName((folder / "index.html").string()) << "\n";
}

}  // namespace

void addPageCommand(CLI::App& app) {
  auto options = std::make_shared<PageOptions>();
  CLI::App* page =
      app.add_subcommand("page",
                         "Write a web folder in which each picture runs in the reader's browser on an emulated DOS PC "
                         "(works from file:// and any static server, no network needed)");
  page->add_option("FILE", options->files, "the self-displaying pictures (.EXE)")->required();
  page->add_option("-o,--output", options->output, "the folder to write (index.html and the rest)")->required();
  page->add_option("--title", options->title,
                   "the page's title: the gallery's for several pictures (default: Pictures), a lone picture's "
                   "page's (default: its file's name)");
  std::vector<std::string> machineIds;
  for (const page::PageMachine& m : page::pageMachines()) machineIds.emplace_back(m.id);
  page->add_option("--machine", options->machine, "start every picture on this PC instead of the one it was made for")
      ->check(CLI::IsMember(machineIds));
  page->add_flag("-f,--force", options->force,
                 "replace a folder that showpic page wrote before (refused while it holds files of others)");
  page->add_flag("--mkdir", options->mkdir, "create the folders the output goes in");
  page->footer(exitStatusSection({
                   {"0", "the folder was written"},
                   {"1", "a picture cannot be read or shown, or the folder cannot be written"},
                   {"2", "the command line is wrong"},
               }) +
               "\n\nExamples:\n"
               "  showpic page PHOTO.EXE -o photo-page/\n"
               "  showpic page *.EXE -o gallery/ --title \"My pictures\"");
  page->callback([options] { runPage(*options); });
}

}  // namespace showpic::cli
