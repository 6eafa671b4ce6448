// Where the files of one `make` run go, decided and checked for every input
// before any image is decoded.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "make/error.h"

namespace showpic::make {

// `output` names a directory when it ends in "/" or is an existing
// directory: each input then gets its DOS name there (files::dosNamesFor).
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
