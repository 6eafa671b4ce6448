// The folder `showpic page` writes, as a list of files: one picture's
// page as index.html, or a gallery index.html with a page for each
// picture; each picture's .EXE and preview PNG; and assets/, the page's
// script, style and the emulator, shared by every page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/page/assets.h"
#include "cli/page/machines.h"
#include "format/picture.h"

namespace showpic::cli::page {

struct PagePicture {
  // What its page and the gallery call it (UTF-8): the input's name
  // without its extension, or the --title of a lone picture.
  std::string title;
  // The program's name in the folder and on the emulated PC's drive C:
  // 8.3 and .EXE, whatever the input was called, and unique in the folder.
  std::string dosName;
  std::vector<uint8_t> program;
  format::PictureHeader header;
  const PageMachine* machine = nullptr;  // the PC it is made for
  std::vector<uint8_t> previewPng;       // its screen on that PC, 4:3
  int previewWidth = 0;
  int previewHeight = 0;
};

struct SiteFile {
  std::string path;  // relative to the folder, "/" between parts
  std::string bytes;
};

// The program DOSNAME.EXE, DOSNAME.png and, in a gallery, DOSNAME.html for
// each picture; index.html, assets/. The DOS names differ from each other
// and, in a gallery, from INDEX.EXE (whose page would be the gallery's).
// Throws FileError for no pictures.
std::vector<SiteFile> siteFiles(const std::vector<PagePicture>& pictures, const PageAssets& assets,
                                const std::string& galleryTitle);

}  // namespace showpic::cli::page
