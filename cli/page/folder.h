// Writing the page folder whole or not at all: the files go into a new
// folder beside the destination, which then takes the destination's name.
#pragma once

#include <filesystem>
#include <vector>

#include "cli/page/site.h"

namespace showpic::cli::page {

// The destination may be missing or an empty folder. With `replace` it
// may also be a folder that an earlier `showpic page` wrote (it holds
// assets/dosbox-x.js): that folder is replaced as a whole. Anything else
// is refused with files::OutputError before a file is written; a failure
// while writing removes the new folder and leaves the old one as it was.
void checkMayWriteFolder(const std::filesystem::path& folder, bool replace);
void writeFolder(const std::filesystem::path& folder, const std::vector<SiteFile>& files, bool replace);

}  // namespace showpic::cli::page
