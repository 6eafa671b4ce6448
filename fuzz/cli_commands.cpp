// Fuzz target: `showpic info` (text and JSON) and `showpic extract` (the
// stored picture and every adapter's screen) on one input file, through
// the command's own code. A file is either refused with the command's
// error or described and extracted; an extracted file is a whole PNG.
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/extract_command.h"
#include "cli/info_command.h"
#include "display/screen.h"
#include "fuzz/check.h"
#include "fuzz/targets.h"

namespace showpic::fuzz {

namespace {

// One scratch folder for the process: the input and the extracted PNG.
const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("showpic-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Runs `showpic ARGS`; true when the command succeeded, false when it
// refused the input with its own error.
bool command(std::vector<std::string> args) {
  CLI::App app{"showpic"};
  app.require_subcommand(1);
  cli::addInfoCommand(app);
  cli::addExtractCommand(app);
  std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
  std::ostringstream discarded;
  std::streambuf* out = std::cout.rdbuf(discarded.rdbuf());
  try {
    app.parse(args);
  } catch (const cli::CommandError&) {
    std::cout.rdbuf(out);
    return false;
  } catch (...) {
    std::cout.rdbuf(out);
    throw;
  }
  std::cout.rdbuf(out);
  return true;
}

bool isPng(const std::filesystem::path& file) {
  constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
  std::ifstream in(file, std::ios::binary);
  char head[8] = {};
  in.read(head, sizeof head);
  return in && std::equal(head, head + sizeof head, Signature);
}

}  // namespace

void cliCommands(std::span<const std::uint8_t> input) {
  const std::filesystem::path file = scratch() / "input.exe", png = scratch() / "output.png";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  const bool described = command({"info", file.string()});
  check(command({"info", "--json", file.string()}) == described, "info answers alike in text and JSON");
  std::filesystem::remove(png);
  if (command({"extract", file.string(), "-o", png.string(), "-f"}))
    check(described && isPng(png), "an extracted picture was described and is a PNG");
  else check(!std::filesystem::exists(png), "a refused extract leaves no file");
  for (std::string_view adapter : display::adapterNames()) {
    std::filesystem::remove(png);
    if (command({"extract", file.string(), "-o", png.string(), "-f", "--as-shown", std::string(adapter)}))
      check(described && isPng(png), "an extracted screen was described and is a PNG");
  }
}

}  // namespace showpic::fuzz
