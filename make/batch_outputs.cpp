#include "make/batch_outputs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "files/output_file.h"
#include "make/error.h"

namespace showpic::make {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> Devices = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> NumberedDevices = {"COM", "LPT"};
constexpr std::string_view Clock = "CLOCK$";
constexpr std::size_t DosStemLength = 8;
constexpr std::string_view DosExtension = ".EXE";

std::string upper(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The stem cut so that "~n" still fits in eight characters.
std::string withTail(const std::string& stem, int n) {
  const std::string number = std::to_string(n);
  std::string name(stem, 0, DosStemLength - 1 - number.size());
  name.push_back('~');
  name.append(number);
  return name;
}

bool isDirectoryOutput(const std::string& output) {
  std::error_code ec;
  return (!output.empty() && output.back() == '/') || fs::is_directory(output, ec);
}

}  // namespace

std::string dosNameFor(const fs::path& input) {
  std::string name;
  for (char c : input.stem().string()) {
    if (name.size() == DosStemLength) break;
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) && u < 0x80 ? static_cast<char>(std::toupper(u)) : (c == '-' ? '-' : '_');
  }
  return (name.empty() ? std::string("PICTURE") : name) + std::string(DosExtension);
}

bool isDosDeviceName(std::string_view fileName) {
  std::string stem = upper(fileName.substr(0, fileName.find('.')));
  if (std::find(Devices.begin(), Devices.end(), stem) != Devices.end() || stem == Clock) return true;
  for (std::string_view device : NumberedDevices)
    if (stem.size() == device.size() + 1 && stem.starts_with(device) && stem.back() >= '1' && stem.back() <= '9')
      return true;
  return false;
}

std::vector<std::string> dosNamesFor(const std::vector<fs::path>& inputs, const std::vector<std::string>& taken) {
  std::vector<std::string> names;
  std::set<std::string> given(taken.begin(), taken.end());
  for (const fs::path& input : inputs) {
    const std::string dosName = dosNameFor(input);
    const std::string stem = dosName.substr(0, dosName.size() - DosExtension.size());
    std::string name = dosName;
    for (int n = 1; isDosDeviceName(name) || given.count(name) != 0; ++n)
      name = withTail(stem, n) + std::string(DosExtension);
    given.insert(name);
    names.push_back(name);
  }
  return names;
}

std::vector<fs::path> outputPathsOf(const std::vector<fs::path>& inputs, const std::string& output) {
  if (!isDirectoryOutput(output)) {
    if (inputs.size() != 1)
      throw Error("with " + std::to_string(inputs.size()) + " inputs, the output must be a directory (end it with /)");
    const std::string name = fs::path(output).filename().string();
    if (isDosDeviceName(name))
      throw Error(output + " would be named as the DOS device " + upper(name.substr(0, name.find('.'))) +
                  ", which DOS opens instead of the file; choose another name");
    return {output};
  }
  std::vector<fs::path> paths;
  for (const std::string& name : dosNamesFor(inputs)) paths.push_back(fs::path(output) / name);
  return paths;
}

void checkOutputs(const std::vector<fs::path>& outputs, const std::vector<fs::path>& inputs, bool replace,
                  bool createDirectory) {
  std::vector<std::string> refusals;
  std::set<fs::path> directories;
  for (const fs::path& output : outputs) directories.insert(output.has_parent_path() ? output.parent_path() : ".");
  for (const fs::path& dir : directories) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) continue;
    if (fs::exists(dir, ec)) {
      refusals.push_back(dir.string() + " is not a directory");
    } else if (!createDirectory) {
      refusals.push_back("directory " + dir.string() + " does not exist");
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
  throw Error(message);
}

}  // namespace showpic::make
