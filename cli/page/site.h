// The folder `showpic page` writes, as a list of files: one picture's
// page as index.html, or a gallery index.html with a page for each
// picture; each picture's .EXE and preview PNG; and assets/, the page's
// script, style and the emulator, shared by every page.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/page/assets.h"
#include "cli/page/machines.h"

namespace showpic::cli::page {

struct PagePicture {
  std::string fileName;  // the .EXE's name in the folder, as given
  std::string dosName;   // its name on the emulated PC's drive C (8.3)
  std::vector<uint8_t> program;
  nlohmann::ordered_json info;           // its `info --json` description
  const PageMachine* machine = nullptr;  // the PC it is made for
  std::vector<uint8_t> previewPng;       // its screen on that PC, 4:3
  int previewWidth = 0;
  int previewHeight = 0;
};

struct SiteFile {
  std::string path;  // relative to the folder, "/" between parts
  std::string bytes;
};

// Throws std::invalid_argument naming the pictures when two of them would
// get the same file in the folder (names compared as a case-insensitive
// file system does), and for no pictures.
std::vector<SiteFile> siteFiles(const std::vector<PagePicture>& pictures, const PageAssets& assets,
                                const std::string& galleryTitle);

}  // namespace showpic::cli::page
