#include "make/batch_outputs.h"

#include <algorithm>
#include <set>
#include <string>

#include "files/dos_names.h"
#include "files/output_file.h"
#include "make/error.h"

namespace showpic::make {

namespace fs = std::filesystem;

std::vector<fs::path> outputPathsOf(const std::vector<fs::path>& inputs, const std::string& output) {
  if (!files::isDirectoryOutput(output)) {
    if (inputs.size() != 1)
      throw Error("with " + std::to_string(inputs.size()) + " inputs, the output must be a directory (end it with /)");
    const std::string name = fs::path(output).filename().string();
    if (const std::string device = files::dosDeviceOf(name); !device.empty())
      throw Error(output + " would be named as the DOS device " + device +
                  ", which DOS opens instead of the file; choose another name");
    return {output};
  }
  std::vector<fs::path> paths;
  for (const std::string& name : files::dosNamesFor(inputs)) paths.push_back(fs::path(output) / name);
  return paths;
}

void checkOutputs(const std::vector<fs::path>& outputs, const std::vector<fs::path>& inputs, bool replace,
                  bool createDirectory) {
  std::vector<std::string> refusals;
  bool directoryMissing = false;
  std::set<fs::path> directories;
  for (const fs::path& output : outputs) directories.insert(output.has_parent_path() ? output.parent_path() : ".");
  for (const fs::path& dir : directories) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) continue;
    if (fs::exists(dir, ec)) {
      refusals.push_back(dir.string() + " is not a directory");
    } else if (!createDirectory) {
      refusals.push_back("directory " + dir.string() + " does not exist");
      directoryMissing = true;
    } else if (fs::create_directories(dir, ec); ec) {
      refusals.push_back("cannot create directory " + dir.string() + ": " + ec.message());
    }
  }
  if (refusals.empty())
    for (const fs::path& output : outputs) {
      std::error_code ec;
      const bool isInput = std::any_of(inputs.begin(), inputs.end(), [&](const fs::path& in) {
        std::error_code e;
        return fs::equivalent(in, output, e);
      });
      if (isInput) {
        refusals.push_back(output.string() + " is one of the inputs");
        continue;
      }
      try {
        files::checkMayWrite(output, replace);
      } catch (const files::OutputError& e) {
        refusals.push_back(e.what());
      }
    }
  if (refusals.empty()) return;
  std::string message = refusals.front();
  if (refusals.size() > 1) {
    message = std::to_string(refusals.size()) + " outputs cannot be written, nothing was made:";
    for (const std::string& r : refusals) message += "\n  " + r;
  }
  if (directoryMissing) throw MissingDirectory(message);
  throw Error(message);
}

}  // namespace showpic::make
