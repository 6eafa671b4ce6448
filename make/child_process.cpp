#include "make/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "make/error.h"
#include "make/fixed_text.h"
#include "make/load_contained.h"

extern char** environ;

namespace showpic::make {
namespace {

// Waits for the child, keeping the start of what it prints on standard
// error, and kills it once it has run for `wallSeconds`: the CPU-time
// limit does not count a child that sleeps or waits.
Ending awaitChild(pid_t pid, int errorPipe, double wallSeconds) {
  Ending ending;
  const Descriptor process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  std::array<pollfd, 2> watched = {{{process.get(), POLLIN, 0}, {errorPipe, POLLIN, 0}}};
  std::array<char, 4096> chunk;
  for (bool exited = false; !exited;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      ::kill(pid, SIGKILL);
      ending.overWallTime = true;
      break;
    }
    // Without a process descriptor (an old kernel), the exit is looked
    // for every tenth of a second.
    const int timeout = static_cast<int>(process.get() < 0 ? std::min<long>(left, 100) : left);
    if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) break;
    if (watched[1].revents != 0) {
      const ssize_t n = ::read(errorPipe, chunk.data(), chunk.size());
      if (n <= 0) watched[1].fd = -1;
      else if (ending.errorText.size() < KeptErrorBytes)
        ending.errorText.append(chunk.data(), static_cast<std::size_t>(n));
    }
    exited = process.get() < 0 ? ::waitpid(pid, &ending.status, WNOHANG) == pid : watched[0].revents != 0;
    if (exited && process.get() < 0) return ending;
  }
  while (::waitpid(pid, &ending.status, 0) < 0 && errno == EINTR) {
  }
  return ending;
}

// The child as a new start of this program. The memory file becomes its
// standard input, the pipe its standard error; dup2 clears close-on-exec
// on the copies only, so the children of other workers never hold them.
pid_t spawnDecoder(int shared, int errorPipe) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, shared, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errorPipe, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  char self[] = "/proc/self/exe";
  char argument[32];
  copyText(*reinterpret_cast<std::array<char, 32>*>(argument), ContainedDecodeArgument);
  char* const argv[] = {self, argument, nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, self, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) cannotStart(spawned);
  return pid;
}

// The child as a copy of this process, which spares it the start of a
// program whose libraries take longer to load than a small picture takes
// to make. It never returns into the caller's code.
pid_t forkDecoder(int shared, int errorPipe) {
  const pid_t pid = ::fork();
  if (pid < 0) cannotStart(errno);
  if (pid > 0) return pid;
  if (!makeFreshProcess(shared, errorPipe)) ::_exit(2);
  try {
    ::_exit(runContainedDecode());
  } catch (...) {
    // As an exception that leaves a program's main.
    std::abort();
  }
}

}  // namespace

[[noreturn]] void cannotStart(int error) {
  throw Error(std::string("cannot start the image decoder: ") + std::strerror(error));
}

bool singleThreaded() {
  std::error_code error;
  const auto threads = std::distance(std::filesystem::directory_iterator("/proc/self/task", error), {});
  return !error && threads == 1;
}

bool makeFreshProcess(int input, int error, int firstClosed) {
  const int quiet = ::open("/dev/null", O_RDWR);
  if (quiet < 0 || ::dup2(input < 0 ? quiet : input, STDIN_FILENO) < 0 || ::dup2(quiet, STDOUT_FILENO) < 0 ||
      ::dup2(error < 0 ? quiet : error, STDERR_FILENO) < 0)
    return false;
  // Kernels before 5.9 have no close_range: there each is closed.
  if (::close_range(static_cast<unsigned>(firstClosed), ~0u, 0) != 0)
    for (long fd = firstClosed, most = ::sysconf(_SC_OPEN_MAX); fd < most; ++fd) ::close(static_cast<int>(fd));
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN && action.sa_handler != SIG_DFL)
      ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  return true;
}

Ending decodeInChild(int shared, double wallSeconds) {
  std::array<int, 2> errorPipe{};
  if (::pipe2(errorPipe.data(), O_CLOEXEC) != 0) cannotStart(errno);
  const Descriptor errorRead(errorPipe[0]);
  Descriptor errorWrite(errorPipe[1]);
  const pid_t pid = singleThreaded() ? forkDecoder(shared, errorWrite.get()) : spawnDecoder(shared, errorWrite.get());
  errorWrite.reset();
  return awaitChild(pid, errorRead.get(), wallSeconds);
}

}  // namespace showpic::make
