#include "make/batch_outputs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <unicode/translit.h>
#include <unicode/unistr.h>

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

// One run of characters outside ASCII in ASCII, as ICU transliterates it:
// any script to Latin, then Latin to ASCII ("Ü" to "U", "фото" to "foto",
// "日本語" to "ri ben yu"). The spaces it puts between syllables are left
// out, and so is whatever has no ASCII form; bytes that are not UTF-8 are
// "_" each.
std::string transliterated(std::string_view text) {
  static std::mutex guard;  // one transliterator, costly to make, not for two threads at once
  static const std::unique_ptr<icu::Transliterator> toAscii = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (toAscii) {
    const std::lock_guard lock(guard);
    toAscii->transliterate(unicode);
  }
  // A byte that is not UTF-8 (a Latin-1 name's "é") keeps a place of its
  // own, as "_".
  unicode.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0xFFFD)), icu::UnicodeString('_'));
  std::string utf8, ascii;
  unicode.toUTF8String(utf8);
  for (char c : utf8)
    if (static_cast<unsigned char>(c) < 0x80 && c != ' ') ascii += c;
  return ascii;
}

// The name with every run of characters outside ASCII transliterated; the
// ASCII around them stays as it was.
std::string asciiName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    size_t end = i;
    const bool ascii = static_cast<unsigned char>(name[i]) < 0x80;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) < 0x80) == ascii) ++end;
    out += ascii ? std::string(name.substr(i, end - i)) : transliterated(name.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace

bool isDirectoryOutput(const std::string& output) {
  std::error_code ec;
  return (!output.empty() && output.back() == '/') || fs::is_directory(output, ec);
}

std::string dosNameFor(const fs::path& input) {
  std::string name;
  for (char c : asciiName(input.stem().string())) {
    if (name.size() == DosStemLength) break;
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : (c == '-' ? '-' : '_');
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
