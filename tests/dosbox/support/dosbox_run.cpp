#include "dosbox_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace showpic::dosbox {
namespace {

// The script's own status codes (see run-dosbox --help).
constexpr int ScriptUsageError = 2;
constexpr int ScriptToolsMissing = 77;

bool onPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && ::access((std::filesystem::path(dir) / tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A private directory for one run's outputs, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/dosbox-run.XXXXXX";
    if (!::mkdtemp(pattern.data()))
      throw DosboxError("cannot make a temporary directory: " + std::string(std::strerror(errno)));
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> scriptArguments(const char* script, const DosboxRun& run, const std::filesystem::path& out) {
  std::vector<std::string> args = {script,          "--machine", run.machine,
                                   "--cputype",     run.cputype, "--args",
                                   run.commandTail, "--timeout", std::to_string(run.timeoutSeconds)};
  if (!run.floppy.empty()) args.insert(args.end(), {"--floppy", run.floppy.string()});
  if (run.cycles != 0) args.insert(args.end(), {"--cycles", std::to_string(run.cycles)});
  for (const std::string& key : run.keys) args.insert(args.end(), {"--key", key});
  if (run.screenshot) {
    args.insert(args.end(), {"--screenshot", (out / "screen.png").string(), "--size",
                             std::to_string(run.screenshot->width) + "x" + std::to_string(run.screenshot->height)});
  }
  if (run.screenshotAfterExit) args.push_back("--after-exit");
  if (run.captureConsole) args.insert(args.end(), {"--console", (out / "console.txt").string()});
  args.push_back(run.program.string());
  return args;
}

// Runs the script with stdout and stderr in files; returns its exit status.
int runScript(const std::vector<std::string>& args, const std::filesystem::path& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (out / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (out / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw DosboxError(std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw DosboxError(std::string("waitpid: ") + std::strerror(errno));
  }
  if (!WIFEXITED(status)) {
    throw DosboxError(std::filesystem::path(argv[0]).filename().string() + " was killed by signal " +
                      std::to_string(WTERMSIG(status)));
  }
  return WEXITSTATUS(status);
}

// Runs `script` (run-dosbox or run-dosbox-x) for `run`; `emulator` names
// it in messages.
DosboxOutcome runClient(const char* script, const std::string& emulator, const DosboxRun& run) {
  TempDir out;
  const int status = runScript(scriptArguments(script, run, out.path()), out.path());
  const std::string errors = readFile(out.path() / "stderr");
  if (status == ScriptToolsMissing) throw DosboxError(emulator + " cannot run here: " + errors);
  if (status == ScriptUsageError) throw DosboxError("bad " + emulator + " run request: " + errors);
  if (status != 0)
    throw DosboxError(emulator + " run of " + run.program.filename().string() + " on " + run.machine + " (" +
                      run.cputype + ") failed: " + errors);
  // A run that completed may still have had to be made again: say so in
  // the test's output.
  if (!errors.empty()) std::cerr << errors;
  DosboxOutcome outcome;
  const std::string code = readFile(out.path() / "stdout");
  try {
    outcome.exitCode = std::stoi(code);
  } catch (const std::exception&) {
    throw DosboxError(std::filesystem::path(script).filename().string() + " printed no exit code: '" + code + "'");
  }
  if (run.captureConsole) outcome.console = readFile(out.path() / "console.txt");
  if (run.screenshot) outcome.screen = loadScreen(out.path() / "screen.png");
  return outcome;
}

}  // namespace

std::string missingTools() {
  std::string missing;
  for (const char* tool : {"dosbox", "Xvfb", "xdotool", "convert", "identify"}) {
    if (!onPath(tool)) missing += (missing.empty() ? "" : ", ") + std::string(tool);
  }
  return missing;
}

DosboxOutcome runInDosbox(const DosboxRun& run) { return runClient(SHOWPIC_RUN_DOSBOX, "DOSBox", run); }

std::string missingDosboxX() {
  if (!onPath("node")) return "node (Debian nodejs)";
  if (!std::filesystem::exists(SHOWPIC_DOSBOX_X_WASM)) {
    return std::string(SHOWPIC_DOSBOX_X_WASM) + " (npm package emulators, from scripts/install-deps)";
  }
  return "";
}

DosboxOutcome runInDosboxX(const DosboxRun& run) { return runClient(SHOWPIC_RUN_DOSBOX_X, "DOSBox-X", run); }

}  // namespace showpic::dosbox
