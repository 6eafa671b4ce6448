// Writing the made files: where each goes, and writing it so that no
// partial file is ever left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace showpic::make {

// The DOS file name made from an input's name: its stem in capitals, cut
// to eight characters, characters DOS names cannot hold replaced by "_",
// and ".EXE" ("PICTURE.EXE" when nothing of the stem is left).
std::string dosNameFor(const std::filesystem::path& input);

// Where each input's file goes. `output` names a directory when it ends in
// "/" or is an existing directory: each input then gets its DOS name in
// it. Otherwise it is the one output file, and there must be one input.
// Throws Error for several inputs to one file and for two inputs that
// would get the same name.
std::vector<std::filesystem::path> outputPathsFor(const std::vector<std::filesystem::path>& inputs,
                                                  const std::string& output);

// Throws Error when `path` is a directory, or a file that exists and may
// not be replaced (devices and pipes may always be written): checked before
// any work is done, and again, without a race, when the file is written.
void checkMayWrite(const std::filesystem::path& path, bool replace);

// Writes the whole of `bytes` to a new file beside `path` and only then
// renames it to `path`, so that `path` never holds a partial file; a
// failure removes the new file. Without `replace` an existing `path` is
// left alone and Error is thrown. The file gets the usual permissions
// (0666 less the umask). A symbolic link is followed; a device or pipe
// (/dev/null, /dev/stdout) is written in place.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool replace);

}  // namespace showpic::make
