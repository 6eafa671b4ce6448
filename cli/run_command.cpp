#include "cli/run_command.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/control_bytes.h"
#include "cli/event_log_file.h"
#include "cli/gif_recording.h"
#include "cli/input_file.h"
#include "cli/picture_on_show.h"
#include "cli/run_frames.h"
#include "cli/screen_image.h"
#include "cli/screen_watch.h"
#include "cli/usage.h"
#include "display/adapters.h"
#include "files/output_file.h"
#include "pcsim/keys.h"
#include "pcsim/machine.h"

namespace showpic::cli {

namespace {

struct RunOptions {
  std::string file;
  std::string adapter = "vga";
  std::string cpu = "386";
  std::string args;
  std::string keys;
  std::string screenshot;
  bool atExit = false;
  std::vector<std::string> at;
  std::string record;
  bool fourThree = false;
  std::optional<uint64_t> budget;
  std::string log;
  uint64_t logLimit = 1'000'000;
  bool rawConsole = false;
  bool force = false;
};

pcsim::CpuModel cpuModel(const std::string& name) {
  if (const std::optional<pcsim::CpuModel> model = pcsim::cpuModelNamed(name)) return *model;
  throw UsageError("--cpu: unknown processor '" + name + "'");
}

pcsim::MachineConfig configFor(const RunOptions& options, std::vector<pcsim::ScriptedKey> keys) {
  pcsim::MachineConfig config;
  config.adapter = options.adapter;
  config.cpu = cpuModel(options.cpu);
  if (options.budget) config.instructionBudget = *options.budget;
  config.keys = std::move(keys);
  return config;
}

ShownRun runOnce(const pcsim::MachineConfig& config, const std::vector<uint8_t>& program, const RunOptions& options,
                 ScreenWatch& watch) {
  try {
    return runProgram(config, program, options.args, &watch);
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, options.file), run_status::NotRun);
  }
}

std::string summary(const pcsim::RunResult& r) {
  char timing[96];
  std::snprintf(timing, sizeof timing, " after %.2f s of virtual time (%llu instructions)", r.seconds,
                static_cast<unsigned long long>(r.instructions));
  switch (r.outcome) {
    case pcsim::Outcome::Exited: return "exited with code " + std::to_string(r.exitCode) + timing;
    case pcsim::Outcome::WaitingForKey: return std::string("waiting for a key") + timing;
    default: return pcsim::outcomeName(r.outcome) + timing + ": " + r.message;
  }
}

int exitStatus(const pcsim::RunResult& r) {
  switch (r.outcome) {
    case pcsim::Outcome::Exited: return r.exitCode;
    case pcsim::Outcome::WaitingForKey: return run_status::WaitingForKey;
    case pcsim::Outcome::BudgetExhausted: return run_status::Budget;
    case pcsim::Outcome::Fault: return run_status::Fault;
    case pcsim::Outcome::Unsupported: return run_status::Unsupported;
  }
  return run_status::Fault;
}

// The screen while the viewer waits for a key (the picture on show), the
// picture a timed hold shows, or the screen at the end of the run. The key
// script may have let the program go past its wait, so the wait is found
// by a second run without keys; runs are deterministic, so it passes the
// same states up to there. Nothing, and `whyNot` says why, when the
// program showed no such screen (a viewer that found no card it can use
// ends at once, in text mode).
std::optional<pcsim::Image> screenshotOf(const RunOptions& options, const std::vector<uint8_t>& program,
                                         const ShownRun& run, const HeldFrame* held, bool keysGiven,
                                         std::string& whyNot) {
  if (options.atExit || run.result.outcome == pcsim::Outcome::WaitingForKey) return run.machine->screen();
  HeldFrame heldWithoutKeys;
  const pcsim::RunResult* result = &run.result;
  ShownRun again;
  if (keysGiven) {
    ScreenWatch watch;
    watch.add(heldWithoutKeys);
    again = runOnce(configFor(options, {}), program, options, watch);
    if (again.result.outcome == pcsim::Outcome::WaitingForKey) return again.machine->screen();
    held = &heldWithoutKeys;
    result = &again.result;
  }
  if (held && held->frame()) return *held->frame();
  whyNot = "the program neither waited for a key nor showed a graphics screen (it " +
           pcsim::outcomeName(result->outcome) +
           "); use --at-exit for the screen at the end of the run, --at for a moment of it";
  return std::nullopt;
}

// The program's console text on standard output, or on standard error
// when standard output carries the screenshot.
void printConsole(const std::string& console, bool raw, bool toStandardError) {
  std::ostream& out = toStandardError ? std::cerr : std::cout;
  if (!raw && ::isatty(toStandardError ? STDERR_FILENO : STDOUT_FILENO)) out << escapedConsole(console);
  else out.write(console.data(), static_cast<std::streamsize>(console.size()));
  out.flush();
}

int runRun(const RunOptions& options) {
  std::vector<pcsim::ScriptedKey> keys;
  try {
    keys = pcsim::parseKeyScript(options.keys);
  } catch (const pcsim::KeyScriptError& e) {
    throw UsageError(std::string("--keys: ") + e.what());
  }
  const std::vector<FrameRequest> requests = parseFrameRequests(options.at);
  const bool wantScreenshot = !options.screenshot.empty();
  std::vector<uint8_t> program;
  // Every output is checked and created before the run, so that a run of
  // minutes does not end in "cannot write".
  std::optional<files::OutputFile> screenshotFile;
  std::optional<EventLogFile> logFile;
  std::optional<GifRecording> recording;
  std::vector<std::unique_ptr<files::OutputFile>> frameFiles;
  try {
    std::vector<std::filesystem::path> outputs;
    for (const std::string& path : {options.screenshot, options.log, options.record})
      if (!path.empty()) outputs.emplace_back(path);
    for (const FrameRequest& r : requests) outputs.emplace_back(r.file);
    files::checkDistinctFiles({options.file}, outputs);
    program = readInputFile(options.file);
    if (wantScreenshot) screenshotFile.emplace(options.screenshot, options.force);
    if (!options.log.empty()) logFile.emplace(options.log, options.force, options.logLimit);
    if (!options.record.empty()) recording.emplace(options.record, options.force, options.fourThree);
    for (const FrameRequest& r : requests)
      frameFiles.push_back(std::make_unique<files::OutputFile>(r.file, options.force));
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, options.file), run_status::NotRun);
  } catch (const CommandError& e) {
    throw CommandError(e.what(), run_status::NotRun);
  }

  ScreenWatch watch;
  FramesAt framesAt(momentsOf(requests));
  HeldFrame held;
  if (!requests.empty()) watch.add(framesAt);
  if (recording) watch.add(*recording);
  const bool keysGiven = !keys.empty();
  if (wantScreenshot && !options.atExit && !keysGiven) watch.add(held);
  pcsim::MachineConfig config = configFor(options, std::move(keys));
  if (logFile) config.eventListener = [&logFile](const pcsim::Event& e) { logFile->add(e); };
  ShownRun run = runOnce(config, program, options, watch);

  printConsole(run.result.console, options.rawConsole, options.screenshot == files::StandardOutput);
  std::cerr << "showpic run: " << summary(run.result) << "\n";
  try {
    if (logFile) logFile->finish();
    if (recording) {
      const size_t frames = recording->finish();
      if (!recording->cutShort().empty()) std::cerr << warningLine("run", "--record: " + recording->cutShort()) << "\n";
      std::cerr << "showpic run: recorded " << frames << " frames to " << shownName(options.record) << "\n";
    }
    for (double late : framesAt.afterTheEnd())
      std::cerr << "showpic run: --at " << late
                << "s lies after the end of the run; its frame shows the screen the run left\n";
    for (size_t i = 0; i < frameFiles.size(); ++i) {
      frameFiles[i]->write(screenPng(framesAt.frames()[i], options.fourThree));
      frameFiles[i]->commit();
    }
    // A run that showed no screen to take still ends with the program's
    // own status (a viewer's 1 or 2 says why): the screenshot is left out.
    if (screenshotFile) {
      std::string whyNot;
      if (const std::optional<pcsim::Image> screen = screenshotOf(options, program, run, &held, keysGiven, whyNot)) {
        screenshotFile->write(screenPng(*screen, options.fourThree));
        screenshotFile->commit();
      } else {
        screenshotFile.reset();
        std::cerr << "showpic run: no screenshot was written to " << shownName(options.screenshot) << ": " << whyNot
                  << "\n";
      }
    }
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, options.file), run_status::NotRun);
  }
  return exitStatus(run.result);
}

const std::string RunFooter =
    "The console text the program prints goes to standard output exactly as printed (CR LF line ends and all);\n"
    "on a terminal, control bytes are shown escaped (\\x1B) unless --raw-console is given. How the run ended\n"
    "goes to standard error.\n\n" +
    exitStatusSection({
        {"0-249", "the DOS program ended through DOS with this exit code (a viewer: the key's character code,"},
        {"", "0 after /VER or a timed hold, 1 no graphics adapter, 2 the adapter cannot show it)"},
        {"", "(also when --screenshot found no screen to take: standard error then says none was written)"},
        {std::to_string(run_status::Usage), "the command line is wrong"},
        {std::to_string(run_status::NotRun),
         "the file cannot be read or is not a DOS program, or an output cannot be written"},
        {std::to_string(run_status::WaitingForKey),
         "the program waits for a key and the key script has no more (the screenshot shows it)"},
        {std::to_string(run_status::Budget),
         "the run was stopped by --budget, the virtual-time limit (600 s) or the console limit (256 KB)"},
        {std::to_string(run_status::Fault),
         "processor fault: an instruction the processor lacks, an exception or a hang the machine can see"},
        {std::to_string(run_status::Unsupported),
         "the program called a DOS or BIOS function the simulated PC does not provide"},
        {"", "(a DOS program's own exit code of 250 or more cannot be told from these)"},
    }) +
    "\n\nExamples:\n"
    "  showpic run PHOTO.EXE --screenshot shot.png\n"
    "  showpic run PHOTO.EXE --args \"/W03 /FAD\" --record fade.gif --at 1s,2s=fade%d.png\n"
    "  showpic run PHOTO.EXE --adapter ega --keys \"x@2s\" --log events.txt; echo \"exit code $?\"\n"
    "  showpic run PHOTO.EXE --args \"/DIS\" --at-exit --screenshot end.png\n"
    "  showpic run PHOTO.EXE --args \"?\" > help.txt";

}  // namespace

void addRunCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = app.add_subcommand(
      "run",
      "Run a self-displaying picture in the simulated PC: print its console text, end with its exit code, "
      "and write screenshots, frames, an animation and an event log");
  run->add_option("FILE", options->file, "the self-displaying picture (.EXE)")->required();
  run->add_option("--adapter", options->adapter, "the display card: " + display::adapterList())
      ->check(CLI::IsMember(display::adapterNames()))
      ->capture_default_str();
  std::vector<std::string> cpus;
  for (const pcsim::CpuModel model : pcsim::cpuModels()) cpus.emplace_back(pcsim::cpuModelName(model));
  run->add_option("--cpu", options->cpu,
                  "the processor; the default 386 runs every program these PCs ran, an older one stops the run "
                  "with a processor fault at an instruction it lacks and answers a processor check as it does")
      ->check(CLI::IsMember(cpus))
      ->capture_default_str();
  run->add_option("--args", options->args, "the command line given to the program, e.g. \"/W5 /KEY\"");
  run->add_option("--keys", options->keys,
                  "keys typed during the run, e.g. \"x@2.5s,enter,shift-a@3s\": each a name and an optional virtual "
                  "time. The names: " +
                      std::string(pcsim::KeyNames));
  run->add_option("--screenshot", options->screenshot,
                  "write the screen as PNG while the program waits for a key or holds its picture (see --at-exit); "
                  "- for standard output (the program's console text then goes to standard error)");
  run->add_flag("--at-exit", options->atExit, "take the screenshot when the run ends instead");
  run->add_option("--at", options->at,
                  "TIME[,TIME...]=FILE.png: the screen at these moments of virtual time (\"1.5s\", \"500ms\"); "
                  "with several, FILE holds %d, the moment's number from 1 (repeatable)");
  run->add_option(
      "--record", options->record,
      "write the whole run as an animated GIF, timed in virtual time (one frame a change, at most 50 a second)");
  run->add_flag("--four-three", options->fourThree,
                "stretch screenshots, frames and the recording to 4:3 as a monitor shows every mode (640x350 "
                "becomes 640x480)");
  run->add_option("--budget", options->budget, "stop the run after this many instructions")
      ->check(atLeast<uint64_t>(1));
  run->add_option("--log", options->log,
                  "write the event log (mode sets, ports, vectors, keys, ...) to this file, each line led by its "
                  "virtual time");
  run->add_option("--log-limit", options->logLimit, "keep at most this many events in the log (0: all)")
      ->check(atLeast<uint64_t>(0))
      ->capture_default_str();
  run->add_flag("--raw-console", options->rawConsole,
                "print the program's console bytes exactly also on a terminal (control bytes and all)");
  run->add_flag("-f,--force", options->force, "replace output files that exist");
  run->footer(RunFooter);
  run->callback([options, &status] { status = runRun(*options); });
}

}  // namespace showpic::cli
