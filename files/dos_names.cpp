#include "files/dos_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace showpic::files {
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

std::string dosNameFor(const fs::path& input) {
  std::string name;
  for (char c : asciiName(input.stem().string())) {
    if (name.size() == DosStemLength) break;
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : (c == '-' ? '-' : '_');
  }
  return (name.empty() ? std::string("PICTURE") : name) + std::string(DosExtension);
}

std::string dosDeviceOf(std::string_view fileName) {
  std::string stem = upper(fileName.substr(0, fileName.find('.')));
  if (std::find(Devices.begin(), Devices.end(), stem) != Devices.end() || stem == Clock) return stem;
  for (std::string_view device : NumberedDevices)
    if (stem.size() == device.size() + 1 && stem.starts_with(device) && stem.back() >= '1' && stem.back() <= '9')
      return stem;
  return {};
}

bool isDosDeviceName(std::string_view fileName) { return !dosDeviceOf(fileName).empty(); }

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

}  // namespace showpic::files
