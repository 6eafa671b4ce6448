#include "files/temporary_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <regex>
#include <set>

namespace showpic::files {
namespace {

constexpr const char* Marker = ".showpic-";
constexpr const char* Suffix = ".tmp";
constexpr auto StaleAfter = std::chrono::minutes(1);
constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The paths the signal handler removes, in a list that only grows: a slot
// freed by untrackTemporary is taken again by the next file, and no slot
// is ever deleted, so the handler may walk the list at any moment. A
// handler may only use async-signal-safe calls: it reads the slots
// (lock-free atomics) and calls unlink and rmdir.
struct Slot {
  std::atomic<const char*> path{nullptr};
  Slot* next = nullptr;
};
std::atomic<Slot*> slots{nullptr};
static_assert(std::atomic<Slot*>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free,
              "the signal handler reads the slots");

extern "C" void removeTrackedAndDie(int signal) {
  for (Slot* slot = slots.load(); slot; slot = slot->next)
    if (const char* path = slot->path.load()) ::unlink(path);
  // The directories, once their files are gone: a pass for each level of
  // nesting, in whatever order the slots hold them.
  for (bool removedOne = true; removedOne;) {
    removedOne = false;
    for (Slot* slot = slots.load(); slot; slot = slot->next)
      if (const char* path = slot->path.load(); path && ::rmdir(path) == 0) removedOne = true;
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void installHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : HandledSignals) {
      struct sigaction previous {};
      if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = removeTrackedAndDie;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
  });
}

bool processRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

}  // namespace

std::filesystem::path temporaryNameFor(const std::filesystem::path& destination, unsigned number) {
  const std::filesystem::path dir = destination.has_parent_path() ? destination.parent_path() : ".";
  // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about a
  // chain of + that starts with a one-character string.
  std::string name(1, '.');
  name.append(destination.filename().string()).append(Marker).append(std::to_string(::getpid()));
  name.append("-").append(std::to_string(number)).append(Suffix);
  return dir / name;
}

void trackTemporary(const std::string& path) {
  installHandlers();
  for (Slot* slot = slots.load(); slot; slot = slot->next) {
    const char* empty = nullptr;
    if (slot->path.compare_exchange_strong(empty, path.c_str())) return;
  }
  // Every slot is taken: a new one, filled before it is published.
  auto* slot = new Slot;
  slot->path.store(path.c_str());
  slot->next = slots.load();
  while (!slots.compare_exchange_weak(slot->next, slot)) {
  }
}

void untrackTemporary(const std::string& path) {
  for (Slot* slot = slots.load(); slot; slot = slot->next) {
    const char* mine = path.c_str();
    if (slot->path.compare_exchange_strong(mine, nullptr)) return;
  }
}

void removeStaleTemporaries(const std::filesystem::path& directory) {
  static std::mutex guard;
  static std::set<std::filesystem::path> cleaned;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(directory.empty() ? "." : directory, ec);
  {
    const std::lock_guard lock(guard);
    if (ec || !cleaned.insert(dir).second) return;
  }
  static const std::regex ours(R"(\..+\.showpic-([0-9]{1,9})-[0-9]+\.tmp)");
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::smatch m;
    const std::string name = entry.path().filename().string();
    const auto type = entry.symlink_status(ec).type();
    const bool fileOrFolder =
        type == std::filesystem::file_type::regular || type == std::filesystem::file_type::directory;
    if (!std::regex_match(name, m, ours) || !fileOrFolder) continue;
    if (processRuns(std::stol(m[1])) || now - entry.last_write_time(ec) < StaleAfter || ec) continue;
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace showpic::files
