#include "cli/page_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/info_command.h"
#include "cli/input_file.h"
#include "cli/page/assets.h"
#include "cli/page/folder.h"
#include "cli/page/machines.h"
#include "cli/page/site.h"
#include "cli/picture_on_show.h"
#include "cli/screen_image.h"
#include "display/screen.h"
#include "format/parse.h"
#include "format/png.h"
#include "make/batch_outputs.h"

namespace showpic::cli {

namespace {

namespace fs = std::filesystem;

struct PageOptions {
  std::vector<std::string> files;
  std::string output;
  std::string title = "Pictures";
  std::string machine;  // empty: each picture's own
  bool force = false;
};

pcsim::MachineConfig configOn(const page::PageMachine& machine) {
  pcsim::MachineConfig config;
  config.adapter = std::string(machine.adapter);
  config.cpu = machine.cpu;
  return config;
}

// The picture's screen on that machine in the simulated PC, or nothing
// when the viewer does not show it there (a processor it refuses, say).
std::optional<pcsim::Image> screenOn(const page::PageMachine& machine, const std::vector<uint8_t>& program) {
  ShownRun run = runUntilKeyWait(configOn(machine), program, "");
  if (!run.waiting()) return std::nullopt;
  return run.machine->screen();
}

page::PagePicture pagePicture(const std::string& path, const PageOptions& options) {
  page::PagePicture p;
  p.fileName = fs::path(path).filename().string();
  p.dosName = make::dosNameFor(path);
  p.program = readInputFile(path);
  std::optional<pcsim::Image> screen;
  try {
    p.info = describePicture(p.fileName, format::parse(p.program, {.requireCompleteData = false}));
    if (!options.machine.empty()) {
      p.machine = page::findPageMachine(options.machine);
      screen = screenOn(*p.machine, p.program);
      if (!screen)
        throw CommandError(path + ": the picture does not show on " + std::string(p.machine->label) +
                           " in the simulated PC");
    } else {
      p.machine = page::machineFor(p.info, [&](const page::PageMachine& m) {
        screen = screenOn(m, p.program);
        return screen.has_value();
      });
      if (!p.machine) throw CommandError(path + ": no PC the page offers shows this picture in the simulated PC");
    }
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, path));
  }
  format::RgbImage preview = display::scaledToFourThree(toRgbImage(*screen));
  p.previewWidth = preview.width;
  p.previewHeight = preview.height;
  p.previewPng = format::encodeRgbPng(preview);
  return p;
}

void runPage(const PageOptions& options) {
  const page::PageAssets& assets = page::pageAssets();
  if (assets.emulator.empty())
    throw CommandError(
        "this showpic was built without the emulator for its pages (web/node_modules was "
        "missing: run scripts/install-deps, then build again)");
  try {
    page::checkMayWriteFolder(options.output, options.force);
  } catch (const FileError& e) {
    throw CommandError(e.what());
  }
  std::vector<page::PagePicture> pictures;
  for (const std::string& file : options.files) pictures.push_back(pagePicture(file, options));
  std::vector<page::SiteFile> files;
  try {
    files = page::siteFiles(pictures, assets, options.title);
  } catch (const std::invalid_argument& e) {
    throw CommandError(e.what());
  }
  try {
    page::writeFolder(options.output, files, options.force);
  } catch (const std::exception& e) {
    throw CommandError(std::string(e.what()));
  }
  for (const page::PagePicture& p : pictures)
    std::cout << "showpic page: " << p.fileName << " runs on " << p.machine->label << "\n";
  std::cout << "showpic page: wrote " << (fs::path(options.output) / "index.html").string() << "\n";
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
  page->add_option("--title", options->title, "the gallery's title (several pictures)")->capture_default_str();
  std::vector<std::string> machineIds;
  for (const page::PageMachine& m : page::pageMachines()) machineIds.emplace_back(m.id);
  page->add_option("--machine", options->machine, "start every picture on this PC instead of the one it was made for")
      ->check(CLI::IsMember(machineIds));
  page->add_flag("-f,--force", options->force, "replace a folder that showpic page wrote before");
  page->callback([options] { runPage(*options); });
}

}  // namespace showpic::cli
