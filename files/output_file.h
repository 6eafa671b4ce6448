// Writing the outputs of every command so that no partial file is ever
// left behind, and refusing those that would destroy a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "files/file_error.h"

namespace showpic::files {

// The output name that means the process's standard output, as Unix
// tools take it ("-o -").
inline const std::filesystem::path StandardOutput = "-";

// An output that cannot be written. file() is the output as named.
class OutputError : public FileError {
 public:
  using FileError::FileError;
};

// "cannot write PATH: REASON", about PATH: also for the writers that make
// their bytes with a library of their own (an animation's encoder).
OutputError cannotWrite(const std::filesystem::path& path, const std::string& reason);

// Throws OutputError when an output is one of the inputs or when two
// outputs are one file, by device and inode where the files exist (so
// "./a.png", a hard link and a symbolic link to it are all a.png), else by
// the absolute path with links resolved. Devices (/dev/null) may repeat.
// `--force` does not lift this: replacing an input destroys it.
void checkDistinctFiles(const std::vector<std::filesystem::path>& inputs,
                        const std::vector<std::filesystem::path>& outputs);

// Whether an output names a directory (each input then gets its own
// file in it): it ends in "/" or is one.
bool isDirectoryOutput(const std::string& output);

// Throws OutputError when `path` cannot be written: a directory, a
// symbolic link loop, a directory that does not exist, or a file that
// exists and may not be replaced (devices, pipes and StandardOutput may always be written; StandardOutput
// not on a terminal, where the bytes would garble the screen). Checked before
// any work is done, and again, without a race, when the file is written.
void checkMayWrite(const std::filesystem::path& path, bool replace);

// A file being written. The bytes go to a new temporary file beside the
// destination, which commit() renames into place, so that the destination
// never holds a partial file. Destroyed without commit() (an exception, a
// failed run), or when the process gets SIGTERM, SIGINT or SIGHUP, the
// temporary file is removed. Creating it checks as checkMayWrite does and
// throws OutputError; so does every later step, naming the file. Without
// `replace` an existing destination is left alone. The file gets the
// usual permissions (0666 less the umask). A symbolic link is followed:
// the file it names is written, also when it does not exist yet, and the
// link stays. A device or pipe (/dev/null, /dev/stdout into a pipe) and
// StandardOutput are written in place, without a temporary file.
class OutputFile {
 public:
  OutputFile(const std::filesystem::path& path, bool replace);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::span<const std::uint8_t> bytes);
  void write(std::string_view text);
  // On disk, then in place. Call once.
  void commit();
  const std::filesystem::path& path() const { return requested_; }

 private:
  void discard();

  std::filesystem::path requested_;  // as named, for messages
  std::filesystem::path target_;     // the file written: links resolved
  std::string temporary_;            // empty for a device written in place
  bool replace_ = false;
  int fd_ = -1;
};

// An OutputFile written in one go.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool replace);

}  // namespace showpic::files
