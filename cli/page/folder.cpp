#include "cli/page/folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <set>

#include "files/output_file.h"
#include "files/temporary_files.h"

namespace showpic::cli::page {

namespace fs = std::filesystem;

namespace {

// The list of the folder's own files, one path a line after the comment.
const std::string ManifestPath = "assets/manifest.txt";
const std::string ManifestComment =
    "# The files showpic page wrote here. `showpic page --force` replaces this folder only while it holds no "
    "others.\n";
// How many of a folder's other entries a refusal names.
constexpr size_t ListedEntries = 10;
// Temporary folder names tried before giving up.
constexpr unsigned MaxTemporaryNameTries = 100;

std::string reason() { return std::strerror(errno); }

files::OutputError refused(const fs::path& folder, const std::string& why) {
  return files::OutputError(folder.string() + why, folder.string());
}

files::OutputError cannot(const std::string& what, const fs::path& path) {
  return files::OutputError("cannot " + what + " " + path.string() + ": " + reason(), path.string());
}

fs::path parentOf(const fs::path& folder) { return folder.has_parent_path() ? folder.parent_path() : "."; }

std::set<std::string> manifestOf(const fs::path& folder) {
  std::set<std::string> listed;
  std::ifstream in(folder / ManifestPath);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() != '#') listed.insert(line);
  return listed;
}

// The entries of an earlier page folder that its manifest does not list,
// as paths inside it ("notes/" for a folder): what replacing it would lose.
std::vector<std::string> entriesNotWritten(const fs::path& folder) {
  const std::set<std::string> written = manifestOf(folder);
  std::set<std::string> folders;
  for (const std::string& path : written)
    for (fs::path p = fs::path(path).parent_path(); !p.empty(); p = p.parent_path()) folders.insert(p.string());
  std::vector<std::string> others;
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
       entry.increment(error)) {
    const std::string path = fs::relative(entry->path(), folder).generic_string();
    const fs::file_type type = entry->symlink_status(error).type();
    if (type == fs::file_type::directory && folders.count(path)) continue;
    if (type == fs::file_type::regular && written.count(path)) continue;
    others.push_back(type == fs::file_type::directory ? path + "/" : path);
    entry.disable_recursion_pending();
  }
  if (error) throw files::OutputError("cannot read " + folder.string() + ": " + error.message(), folder.string());
  return others;
}

std::string listed(const std::vector<std::string>& entries) {
  std::string list;
  for (size_t i = 0; i < entries.size() && i < ListedEntries; ++i) list += (i ? ", " : "") + entries[i];
  if (entries.size() > ListedEntries) list += " and " + std::to_string(entries.size() - ListedEntries) + " more";
  return list;
}

bool isThere(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The paths of the folder being written, each removed by the signal
// handler while it is tracked (the handler takes them as they are: a
// deque never moves its strings).
class TrackedPaths {
 public:
  TrackedPaths() = default;
  TrackedPaths(const TrackedPaths&) = delete;
  TrackedPaths& operator=(const TrackedPaths&) = delete;
  ~TrackedPaths() { release(); }
  const std::string& add(const fs::path& path) {
    paths_.push_back(path.string());
    files::trackTemporary(paths_.back());
    return paths_.back();
  }
  void release() {
    for (const std::string& path : paths_) files::untrackTemporary(path);
    paths_.clear();
  }

 private:
  std::deque<std::string> paths_;
};

// A new empty folder beside `folder`, named as the temporaries of every
// atomic write are (so that the stale-temporary cleaner knows it).
fs::path freshFolderBeside(const fs::path& folder, TrackedPaths& tracked) {
  for (unsigned n = 0; n < MaxTemporaryNameTries; ++n) {
    const std::string& path = tracked.add(files::temporaryNameFor(folder, n));
    if (::mkdir(path.c_str(), 0777) == 0) return path;
    if (errno != EEXIST) break;
  }
  throw cannot("make a folder beside", folder);
}

// The folders above `folder` that do not exist yet, outermost first.
std::vector<fs::path> missingParents(const fs::path& folder) {
  std::vector<fs::path> missing;
  for (fs::path p = folder.parent_path(); !p.empty() && !isThere(p); p = p.parent_path())
    missing.insert(missing.begin(), p);
  return missing;
}

void writeFile(const fs::path& path, const std::string& bytes, const fs::path& shownAs) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw cannot("write", shownAs);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      ::close(fd);
      errno = n == 0 ? EIO : error;
      throw cannot("write", shownAs);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) throw cannot("write", shownAs);
}

// Fills `fresh` with the files and the manifest, every path tracked.
void fill(const fs::path& fresh, const fs::path& folder, const std::vector<SiteFile>& files, TrackedPaths& tracked) {
  std::string manifest = ManifestComment;
  std::set<fs::path> made;
  auto write = [&](const std::string& path, const std::string& bytes) {
    const fs::path relative(path);
    std::vector<fs::path> newFolders;  // outermost first
    for (fs::path dir = relative.parent_path(); !dir.empty() && made.insert(dir).second; dir = dir.parent_path())
      newFolders.insert(newFolders.begin(), dir);
    for (const fs::path& dir : newFolders)
      if (::mkdir(tracked.add(fresh / dir).c_str(), 0777) != 0) throw cannot("make the folder", folder / dir);
    writeFile(tracked.add(fresh / relative), bytes, folder / relative);
    manifest += path + "\n";
  };
  for (const SiteFile& file : files) write(file.path, file.bytes);
  write(ManifestPath, manifest + ManifestPath + "\n");
}

// `fresh` takes the place of `folder`: exchanged with it in one step when
// it exists (the old page is then at `fresh`, to be removed), else renamed
// to it, never over a folder made meanwhile.
void putInPlace(const fs::path& fresh, const fs::path& folder, bool exchange) {
  const unsigned flags = exchange ? RENAME_EXCHANGE : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, folder.c_str(), flags) != 0) {
    if (errno == EEXIST || errno == ENOTEMPTY) throw refused(folder, " appeared while the page was written");
    throw cannot(exchange ? "replace" : "write", folder);
  }
}

}  // namespace

fs::path pageFolderNamed(const std::string& output) {
  std::string name = output;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const fs::path folder(name);
  const std::string last = folder.filename().string();
  if (last.empty() || last == "." || last == "..")
    throw files::OutputError("-o " + output + " names no folder of its own: name the folder to write, e.g. -o site/",
                             output);
  return folder;
}

void checkMayWriteFolder(const fs::path& folder, FolderOptions options) {
  const fs::path parent = parentOf(folder);
  std::error_code error;
  if (!isThere(parent)) {
    if (!options.makeParents) throw refused(parent, " does not exist (--mkdir creates it)");
    for (fs::path p = parent; !p.empty(); p = p.parent_path())
      if (isThere(p)) {
        if (!fs::is_directory(p, error)) throw refused(p, " is not a folder");
        break;
      }
  } else if (!fs::is_directory(parent, error)) {
    throw refused(parent, " is not a folder");
  }
  fs::file_status status = fs::symlink_status(folder, error);
  if (!fs::exists(status)) return;
  if (fs::is_symlink(status))
    throw refused(folder, " is a symbolic link: name the folder it leads to (the page replaces a folder whole)");
  if (!fs::is_directory(status)) throw refused(folder, " exists and is not a folder");
  if (fs::is_empty(folder, error)) return;
  if (!options.replace) throw refused(folder, " exists (use --force to replace a page folder)");
  const std::vector<std::string> others = entriesNotWritten(folder);
  if (!others.empty())
    throw refused(folder, " holds " + std::to_string(others.size()) + (others.size() == 1 ? " entry" : " entries") +
                              " that showpic page did not write, which replacing it would lose: " + listed(others));
}

void writeFolder(const fs::path& folder, const std::vector<SiteFile>& files, FolderOptions options) {
  checkMayWriteFolder(folder, options);
  TrackedPaths tracked;
  const std::vector<fs::path> parents = missingParents(folder);
  fs::path fresh;
  try {
    for (const fs::path& parent : parents) {
      tracked.add(parent);
      if (::mkdir(parent.c_str(), 0777) != 0) throw cannot("make the folder", parent);
    }
    files::removeStaleTemporaries(parentOf(folder));
    fresh = freshFolderBeside(folder, tracked);
    fill(fresh, folder, files, tracked);
    // Once more, as late as can be: a file put into the old folder
    // meanwhile would be lost with it.
    checkMayWriteFolder(folder, options);
    const bool replacing = isThere(folder);
    putInPlace(fresh, folder, replacing);
    tracked.release();
    std::error_code ignored;
    if (replacing) fs::remove_all(fresh, ignored);  // the old page; the cleaner takes what a signal leaves
  } catch (...) {
    std::error_code ignored;
    if (!fresh.empty()) fs::remove_all(fresh, ignored);
    for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent) fs::remove(*parent, ignored);
    throw;
  }
}

}  // namespace showpic::cli::page
