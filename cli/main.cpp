// `showpic`: makes, inspects, extracts and previews self-displaying
// pictures for MS-DOS PCs. Each subcommand lives in its own file.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "cli/command_error.h"
#include "cli/extract_command.h"
#include "cli/info_command.h"
#include "cli/make_command.h"
#include "cli/page_command.h"
#include "cli/run_command.h"
#include "dos/tools/viewer_image.h"

int main(int argc, char** argv) {
  using namespace showpic::cli;
  CLI::App app{"showpic: self-displaying pictures for MS-DOS PCs", "showpic"};
  app.set_version_flag("--version", "showpic " SHOWPIC_VERSION);
  app.require_subcommand(1);
  addMakeCommand(app);
  addInfoCommand(app, showpic::viewerImage());
  addExtractCommand(app);
  addRunCommand(app);
  addPageCommand(app);
  // CLI11 would only say that a subcommand is required.
  std::string names;
  bool known = false;
  for (const CLI::App* sub : app.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
    known = known || (argc > 1 && sub->check_name(argv[1]));
  }
  if (argc > 1 && argv[1][0] != '-' && !known) {
    std::cerr << "showpic: unknown command '" << argv[1] << "' (the commands are " << names << ")\n";
    return ExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are reported as ParseErrors with a zero code.
    int code = app.exit(e);
    return code == 0 ? ExitSuccess : ExitUsage;
  } catch (const CommandError& e) {
    std::cerr << "showpic: " << e.what() << "\n";
    return e.exitCode();
  } catch (const std::exception& e) {
    std::cerr << "showpic: " << e.what() << "\n";
    return ExitFailure;
  }
  return ExitSuccess;
}
