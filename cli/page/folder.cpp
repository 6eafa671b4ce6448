#include "cli/page/folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "files/output_file.h"

namespace showpic::cli::page {

namespace fs = std::filesystem;

namespace {

// What an earlier `showpic page` leaves in its folder.
const fs::path PageMark = fs::path("assets") / "dosbox-x.js";

std::string quoted(const fs::path& p) { return p.string(); }

files::OutputError refused(const fs::path& p, const std::string& why) {
  return files::OutputError(quoted(p) + why, p.string());
}

fs::path freshFolderBeside(const fs::path& folder, const char* purpose) {
  fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  std::string name = folder.filename().string();
  name.insert(0, 1, '.');
  name.append(".").append(purpose).append("-XXXXXX");
  std::string pattern = (parent / name).string();
  if (!mkdtemp(pattern.data()))
    throw files::OutputError("cannot make a folder beside " + quoted(folder) + ": " + std::strerror(errno),
                             folder.string());
  return pattern;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw files::OutputError("cannot write " + quoted(path), path.string());
}

}  // namespace

void checkMayWriteFolder(const fs::path& folder, bool replace) {
  std::error_code error;
  fs::file_status status = fs::symlink_status(folder, error);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) throw refused(folder, " exists and is not a folder");
  if (fs::is_empty(folder)) return;
  if (!replace) throw refused(folder, " exists (use --force to replace a page folder)");
  if (!fs::exists(folder / PageMark))
    throw refused(folder, " holds files that showpic page did not write: not replacing it");
}

void writeFolder(const fs::path& folder, const std::vector<SiteFile>& files, bool replace) {
  checkMayWriteFolder(folder, replace);
  fs::path fresh = freshFolderBeside(folder, "new");
  try {
    for (const SiteFile& file : files) writeFile(fresh / file.path, file.bytes);
    // mkdtemp makes the folder private; a web folder is for reading.
    fs::permissions(fresh, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder, error)) && !fs::is_empty(folder)) {
      fs::path old = freshFolderBeside(folder, "old");
      fs::rename(folder, old / "page");
      try {
        fs::rename(fresh, folder);
      } catch (...) {
        fs::rename(old / "page", folder);
        fs::remove_all(old, error);
        throw;
      }
      fs::remove_all(old, error);
    } else {
      fs::rename(fresh, folder);  // over a missing or an empty folder
    }
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    throw;
  }
}

}  // namespace showpic::cli::page
