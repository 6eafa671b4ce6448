// `showpic`: makes, inspects, extracts and previews self-displaying
// pictures for MS-DOS PCs. Each subcommand lives in its own file.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "cli/command_error.h"
#include "cli/control_bytes.h"
#include "cli/disk_command.h"
#include "cli/extract_command.h"
#include "cli/info_command.h"
#include "cli/make_command.h"
#include "cli/page_command.h"
#include "cli/run_command.h"
#include "cli/usage.h"
#include "dos/tools/viewer_image.h"
#include "make/load_contained.h"

namespace {

using namespace showpic::cli;

// `run` hands back the DOS program's exit code, so its usage errors have
// a status of their own.
int usageStatus(const CLI::App* command) {
  return command && command->get_name() == "run" ? run_status::Usage : ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // `make` decodes each image in a child process: this program again.
  if (argc == 2 && std::string(argv[1]) == showpic::make::ContainedDecodeArgument)
    return showpic::make::runContainedDecode();
  CLI::App app{"showpic: self-displaying pictures for MS-DOS PCs", "showpic"};
  app.set_version_flag("--version", "showpic " SHOWPIC_VERSION);
  app.require_subcommand(1);
  addMakeCommand(app);
  addInfoCommand(app, showpic::viewerImage());
  addExtractCommand(app);
  // A command that ran to its end leaves its status here; one that failed
  // throws, and the catches below decide the status.
  int status = ExitSuccess;
  addRunCommand(app, status);
  addPageCommand(app);
  addDiskCommand(app);

  // CLI11 would only say that a subcommand is required.
  std::string names;
  std::vector<std::string> commands;
  CLI::App* command = nullptr;
  for (CLI::App* sub : app.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
    commands.push_back(sub->get_name());
    if (argc > 1 && sub->check_name(argv[1])) command = sub;
  }
  if (argc > 1 && argv[1][0] != '-' && !command) {
    std::cerr << "showpic: error: unknown command '" << shownName(argv[1]) << "'"
              << didYouMean(nearestWord(argv[1], commands)) << "; the commands are " << names
              << "\nRun 'showpic --help' for more.\n";
    return ExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    if (!command) {
      const std::string option = argc > 1 ? argv[1] : "";
      std::cerr << "showpic: error: "
                << (option.empty() ? "a command is required (" + names + ")"
                                   : "unknown option '" + shownName(option) + "'" +
                                         didYouMean(nearestWord(option, {"--help", "--version"})))
                << "\nRun 'showpic --help' for more.\n";
      return ExitUsage;
    }
    printUsageError(*command, usageMessage(*command, e.what()), std::cerr);
    return usageStatus(command);
  } catch (const UsageError& e) {
    printUsageError(*command, e.what(), std::cerr);
    return usageStatus(command);
  } catch (const CommandError& e) {
    std::cerr << errorLine(command ? command->get_name() : std::string(), e.what()) << "\n";
    return e.exitCode();
  } catch (const std::exception& e) {
    std::cerr << errorLine(command ? command->get_name() : std::string(), e.what()) << "\n";
    return command && command->get_name() == "run" ? run_status::NotRun : ExitFailure;
  }
  return status;
}
