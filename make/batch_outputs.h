// Where the files of one `make` run go, decided and checked for every input
// before any image is decoded.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "make/error.h"

namespace showpic::make {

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

// The DOS names of a batch of inputs, one each in their order: its
// dosNameFor, or a numbered tail instead where that is a device or was
// given to an earlier input or is one of `taken`: PHOTO.EXE, PHOTO~1.EXE,
// PHOTO~2.EXE, CON~1.EXE.
std::vector<std::string> dosNamesFor(const std::vector<std::filesystem::path>& inputs,
                                     const std::vector<std::string>& taken = {});

// Whether `output` names a directory: it ends in "/" or is one.
bool isDirectoryOutput(const std::string& output);

// `output` names a directory when it ends in "/" or is an existing
// directory: each input then gets its DOS name there (dosNamesFor).
// Otherwise `output` is the one file, for one input. Throws Error for
// several inputs to one file and for a file named as a DOS device.
std::vector<std::filesystem::path> outputPathsOf(const std::vector<std::filesystem::path>& inputs,
                                                 const std::string& output);

// checkOutputs' refusal when an output's directory does not exist: the
// one a caller that can create directories offers to create.
class MissingDirectory : public Error {
 public:
  using Error::Error;
};

// Checks that every output can be written, before any work: its directory
// exists (or is created, with `createDirectory`; a missing one is refused
// as "directory D does not exist", thrown as MissingDirectory), and it is
// neither a directory, nor one of the inputs, nor (without `replace`) a
// file that exists. Every refusal is listed in the one Error thrown.
void checkOutputs(const std::vector<std::filesystem::path>& outputs, const std::vector<std::filesystem::path>& inputs,
                  bool replace, bool createDirectory);

}  // namespace showpic::make
