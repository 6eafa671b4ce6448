// The simulated-PC fuzzer: runs the real viewer over many hostile inputs
// (mutatedInput), on every card the simulated PC offers, and counts the
// runs and each kind of fault. Every failing input is saved as a
// reproducer: NAME.exe with NAME.txt holding its card, tail and keys.
//
//   fuzz_viewer [--runs N] [--seconds S] [--jobs J] [--seed X] [--out DIR]
//
// Bounded in count (default 2000 runs) and time (default 300 s); the runs
// are shared out over J worker processes (default: the number of cores).
// A worker that dies (a crash of the host program) is counted and its
// current input saved. Exits 1 when any run failed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "hostile_run.h"
#include "mutate.h"

namespace {

using fuzz_viewer::Fault;

struct Options {
  std::uint64_t runs = 2000;
  double seconds = 300;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::uint64_t seed = 1;
  std::filesystem::path out = "fuzz-viewer-found";
};

void save(const std::filesystem::path& dir, const std::string& name, const fuzz_viewer::HostileInput& input,
          const std::string& detail) {
  std::filesystem::create_directories(dir);
  std::ofstream exe(dir / (name + ".exe"), std::ios::binary);
  exe.write(reinterpret_cast<const char*>(input.exe.data()), static_cast<std::streamsize>(input.exe.size()));
  std::ofstream(dir / (name + ".txt")) << fuzz_viewer::describe(input) << "detail=" << detail << "\n";
}

// One worker: runs seed + i for every i = worker, worker + jobs, ... and
// writes its counts, one "kind count" line each, to `report`.
int work(const Options& o, unsigned worker, const std::filesystem::path& report) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.seconds);
  std::map<std::string, std::uint64_t> counts;
  for (std::uint64_t i = worker; i < o.runs && std::chrono::steady_clock::now() < deadline; i += o.jobs) {
    fuzz_viewer::HostileInput input = fuzz_viewer::mutatedInput(o.seed + i);
    // Kept until the run is over, so that a host crash leaves its input.
    save(o.out / "current", "worker" + std::to_string(worker), input, "running");
    fuzz_viewer::Verdict v = fuzz_viewer::runHostile(input);
    ++counts["runs"];
    ++counts["adapter " + input.adapter];
    if (input.damagedExecutable) ++counts["damaged executable"];
    for (Fault f : v.faults) {
      std::string kind = fuzz_viewer::faultName(f);
      save(o.out / kind, "seed" + std::to_string(o.seed + i), input, v.detail);
      ++counts[kind];
    }
    if (!v.ok()) ++counts["failed runs"];
  }
  std::ofstream out(report);
  for (const auto& [kind, count] : counts) out << count << " " << kind << "\n";
  std::filesystem::remove(o.out / "current" / ("worker" + std::to_string(worker) + ".exe"));
  std::filesystem::remove(o.out / "current" / ("worker" + std::to_string(worker) + ".txt"));
  return 0;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--runs") o.runs = std::stoull(value);
    else if (arg == "--seconds") o.seconds = std::stod(value);
    else if (arg == "--jobs") o.jobs = static_cast<unsigned>(std::max(1ull, std::stoull(value)));
    else if (arg == "--seed") o.seed = std::stoull(value);
    else if (arg == "--out") o.out = value;
    else return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    if (!parse(argc, argv, o)) {
      std::fprintf(stderr, "usage: %s [--runs N] [--seconds S] [--jobs J] [--seed X] [--out DIR]\n", argv[0]);
      return 2;
    }
  } catch (const std::exception&) {
    std::fprintf(stderr, "%s: numbers expected after --runs, --seconds, --jobs and --seed\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(o.out);
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> workers;
  for (unsigned w = 0; w < o.jobs; ++w) {
    pid_t pid = fork();
    if (pid == 0) _exit(work(o, w, o.out / ("report" + std::to_string(w))));
    workers.push_back(pid);
  }
  std::map<std::string, std::uint64_t> totals;
  for (unsigned w = 0; w < workers.size(); ++w) {
    int status = 0;
    waitpid(workers[w], &status, 0);
    std::filesystem::path report = o.out / ("report" + std::to_string(w));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++totals["host-crash (input in current/worker" + std::to_string(w) + ".exe)"];
      continue;
    }
    std::ifstream in(report);
    std::uint64_t count;
    std::string kind;
    while (in >> count && std::getline(in >> std::ws, kind)) totals[kind] += count;
    std::filesystem::remove(report);
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu runs in %.0f s on %u workers (seeds %llu..)\n", static_cast<unsigned long long>(totals["runs"]),
              elapsed, o.jobs, static_cast<unsigned long long>(o.seed));
  for (const auto& [kind, count] : totals)
    if (kind != "runs") std::printf("  %-40s %llu\n", kind.c_str(), static_cast<unsigned long long>(count));
  bool failed = totals["failed runs"] > 0 || std::any_of(totals.begin(), totals.end(), [](const auto& t) {
                  return t.first.rfind("host-crash", 0) == 0;
                });
  if (failed) std::printf("reproducers in %s/<kind>/\n", o.out.c_str());
  return failed ? 1 : 0;
}
