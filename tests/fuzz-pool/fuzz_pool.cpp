/*
 * Splits the seeds over forked worker processes and adds up what they report. The parent parses
 * the options, forks, then waits for the workers in turn; each child saves an input, runs it, and
 * writes its counts to a report file once its share is done. The processes exchange results only
 * through files under the output directory, so a worker that dies loses its own counts but not
 * those of the others.
 */
#include "fuzz_pool.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace fuzz_pool {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  std::uint64_t runs = 0;
  double seconds = 300;
  // hardware_concurrency may return 0 when the number is unknown; a step of 0 would keep a worker
  // on the same seed.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::uint64_t seed = 1;
  fs::path out;
};

// What a worker reports: counts per tag and fault kind, and its slowest run.
constexpr const char* SlowestKey = "slowest run (ms)";
// Both keys travel in the same map and report as the counts, but hold a time and a seed, so the
// parent takes them out before it sums.
constexpr const char* SlowestSeedKey = "slowest seed";

void save(const fs::path& dir, const std::string& name, const Case& c, const std::string& detail) {
  fs::create_directories(dir);
  std::ofstream exe(dir / (name + ".exe"), std::ios::binary);
  exe.write(reinterpret_cast<const char*>(c.program.data()), static_cast<std::streamsize>(c.program.size()));
  std::ofstream(dir / (name + ".txt")) << c.description << "detail=" << detail << "\n";
}

// One worker: runs seed + i for every i = worker, worker + jobs, ... and
// writes its counts, one "count kind" line each, to `report`.
int work(const Options& o, unsigned worker, const fs::path& report,
         const std::function<Case(std::uint64_t)>& makeCase) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(o.seconds);
  std::map<std::string, std::uint64_t> counts;
  const std::string current = "worker" + std::to_string(worker);
  // With 4 jobs and first seed 1, worker 2 takes i = 2, 6, 10, which are seeds 3, 7 and 11. The
  // deadline is looked at between runs only, so a run that has started is finished.
  for (std::uint64_t i = worker; i < o.runs && Clock::now() < deadline; i += o.jobs) {
    const std::uint64_t seed = o.seed + i;
    const Case c = makeCase(seed);
    // Kept until the run is over, so that a host crash leaves its input.
    save(o.out / "current", current, c, "running");
    const auto start = Clock::now();
    const Verdict v = c.run();
    const auto ms =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    // The comparison includes equality so that a first run of 0 ms still records its seed.
    if (ms >= counts[SlowestKey]) {
      counts[SlowestKey] = ms;
      counts[SlowestSeedKey] = seed;
    }
    ++counts["runs"];
    for (const std::string& tag : c.tags) ++counts[tag];
    for (const std::string& tag : v.tags) ++counts[tag];
    // A run with two kinds of fault is saved under both and counted under both, but adds just one
    // to the failed runs below.
    for (const std::string& kind : v.faults) {
      save(o.out / kind, "seed" + std::to_string(seed), c, v.detail);
      ++counts[kind];
    }
    if (!v.faults.empty()) ++counts["failed runs"];
  }
  std::ofstream out(report);
  for (const auto& [kind, count] : counts) out << count << " " << kind << "\n";
  // Reached only when the worker survives its loop; after a crash the two files stay behind as the
  // reproducer.
  fs::remove(o.out / "current" / (current + ".exe"));
  fs::remove(o.out / "current" / (current + ".txt"));
  return 0;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options come in pairs, so a last argument with no value after it is a usage error. A value
    // that is no number makes the conversions below throw, which fuzzMain catches.
    if (arg == "--help" || arg == "-h" || i + 1 >= argc) return false;
    const std::string value = argv[++i];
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

int fuzzMain(int argc, char** argv, std::uint64_t defaultRuns, const std::function<Case(std::uint64_t)>& makeCase) {
  Options o;
  o.runs = defaultRuns;
  std::string name = fs::path(argv[0]).filename().string();
  std::replace(name.begin(), name.end(), '_', '-');
  o.out = name + "-found";
  try {
    if (!parse(argc, argv, o)) {
      std::fprintf(stderr, "usage: %s [--runs N] [--seconds S] [--jobs J] [--seed X] [--out DIR]\n", argv[0]);
      return 2;
    }
  } catch (const std::exception&) {
    std::fprintf(stderr, "%s: numbers expected after --runs, --seconds, --jobs and --seed\n", argv[0]);
    return 2;
  }
  fs::create_directories(o.out);
  const auto start = Clock::now();
  std::vector<pid_t> workers;
  for (unsigned w = 0; w < o.jobs; ++w) {
    const pid_t pid = fork();
    // _exit ends the child without running the exit handlers or flushing the stdio buffers it
    // inherited from the parent.
    if (pid == 0) _exit(work(o, w, o.out / ("report" + std::to_string(w)), makeCase));
    workers.push_back(pid);
  }
  std::map<std::string, std::uint64_t> totals;
  std::uint64_t slowestMs = 0, slowestSeed = 0;
  for (unsigned w = 0; w < workers.size(); ++w) {
    int status = 0;
    waitpid(workers[w], &status, 0);
    const fs::path report = o.out / ("report" + std::to_string(w));
    // Death by a signal and a nonzero exit code both count as a crash. The report is then not
    // read, so the runs this worker did finish are missing from the totals.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++totals["host-crash (input in current/worker" + std::to_string(w) + ".exe)"];
      continue;
    }
    // A line such as "12 adapter vga" is a number followed by a kind that may contain spaces,
    // hence the getline for the rest.
    std::ifstream in(report);
    std::uint64_t count;
    std::string kind;
    std::map<std::string, std::uint64_t> counts;
    while (in >> count && std::getline(in >> std::ws, kind)) counts[kind] = count;
    if (counts[SlowestKey] >= slowestMs) {
      slowestMs = counts[SlowestKey];
      slowestSeed = counts[SlowestSeedKey];
    }
    counts.erase(SlowestKey);
    counts.erase(SlowestSeedKey);
    for (const auto& [k, c] : counts) totals[k] += c;
    fs::remove(report);
  }
  rusage usage{};
  // Covers the children already waited for, so it must follow the loop. ru_maxrss is the size of
  // the largest one, in kilobytes on Linux.
  getrusage(RUSAGE_CHILDREN, &usage);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%llu runs in %.0f s on %u workers (seeds %llu..)\n", static_cast<unsigned long long>(totals["runs"]),
              elapsed, o.jobs, static_cast<unsigned long long>(o.seed));
  std::printf("  slowest run %.2f s (seed %llu); largest worker %ld MB\n", static_cast<double>(slowestMs) / 1000,
              static_cast<unsigned long long>(slowestSeed), usage.ru_maxrss / 1024);
  for (const auto& [kind, count] : totals)
    if (kind != "runs") std::printf("  %-40s %llu\n", kind.c_str(), static_cast<unsigned long long>(count));
  // A crashed worker adds nothing to the failed runs, so its own key, which carries the worker
  // number, is searched for by prefix.
  const bool failed = totals["failed runs"] > 0 || std::any_of(totals.begin(), totals.end(), [](const auto& t) {
                        return t.first.rfind("host-crash", 0) == 0;
                      });
  if (failed) std::printf("reproducers in %s/<kind>/\n", o.out.c_str());
  return failed ? 1 : 0;
}

}  // namespace fuzz_pool
