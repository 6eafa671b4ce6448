// Writing the page folder whole or not at all: the files go into a new
// folder beside the destination, which then takes the destination's place
// in one step, so that some complete page is always there. The folder
// lists what it holds (assets/manifest.txt), so that a later `--force`
// knows which files are its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/page/site.h"

namespace showpic::cli::page {

// The folder an `-o` names: "site", "site/" and "./site/" all name the
// folder site. Throws files::OutputError for a name that is no folder of
// its own ("", ".", "..", "/").
std::filesystem::path pageFolderNamed(const std::string& output);

struct FolderOptions {
  bool replace = false;      // --force: replace a folder that showpic page wrote
  bool makeParents = false;  // --mkdir: create the folders it goes in
};

// The destination may be missing or an empty folder. With `replace` it
// may also be a folder every entry of which an earlier `showpic page`
// wrote (its manifest lists them): that folder is replaced as a whole.
// Anything else is refused with files::OutputError before a file is
// written, a folder holding other files with the list of what replacing
// it would lose. The folder it goes in must exist, unless `makeParents`.
void checkMayWriteFolder(const std::filesystem::path& folder, FolderOptions options);

// Checks again, then writes. A failure while writing, or SIGTERM, SIGINT
// or SIGHUP, removes the new folder (and the parents it made) and leaves
// the old one as it was; errors name the file as it would be in `folder`.
void writeFolder(const std::filesystem::path& folder, const std::vector<SiteFile>& files, FolderOptions options);

}  // namespace showpic::cli::page
