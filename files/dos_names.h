// The names a program gets on a DOS disk: 8.3, in ASCII capitals, never
// a device's name, and one each in a batch of them. `make` names its
// pictures in a directory this way, `page` and `disk` the programs they
// store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace showpic::files {

// The DOS file name made from an input's name: its stem in ASCII (letters
// of other scripts transliterated: "Ünïcødé-фото" is UNICODE-, "日本語"
// RIBENYU; what has no ASCII form is left out, a byte that is not UTF-8
// is "_"), in capitals, cut to eight
// characters, other characters DOS names cannot hold replaced by "_", and
// ".EXE" ("PICTURE.EXE" when nothing of the stem is left).
std::string dosNameFor(const std::filesystem::path& input);

// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 and CLOCK$, in any case, with or
// without an extension: DOS opens the device for any of these names, so a
// program stored under one of them cannot be started (and its device may
// hang the machine).
bool isDosDeviceName(std::string_view fileName);

// The device such a name opens, in capitals ("con.txt": "CON"), or ""
// for a name that opens a file.
std::string dosDeviceOf(std::string_view fileName);

// The DOS names of a batch of inputs, one each in their order: its
// dosNameFor, or a numbered tail instead where that is a device or was
// given to an earlier input or is one of `taken`: PHOTO.EXE, PHOTO~1.EXE,
// PHOTO~2.EXE, CON~1.EXE.
std::vector<std::string> dosNamesFor(const std::vector<std::filesystem::path>& inputs,
                                     const std::vector<std::string>& taken = {});

}  // namespace showpic::files
