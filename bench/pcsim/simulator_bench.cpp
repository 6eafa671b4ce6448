// How fast the simulated PC runs, against references measured in the same
// run on the same host:
//  - a tight DEC/JNZ loop, against the same loop compiled for the host;
//  - REP MOVSB copies, against the host's memcpy of the same bytes;
//  - both against the virtual clock (how much faster than the simulated
//    386 the simulation runs);
//  - a run-length decoding loop on each processor model, against the 386
//    model (what the checks of an older processor's instruction set cost).
// Prints figures; never fails on them.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pcsim/machine.h"
#include "test_card.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::vector<uint8_t> guest(const char* name) {
  const std::string path = std::string(PCSIM_BENCH_GUEST_DIR) + "/" + name + ".COM";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "missing %s\n", path.c_str());
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Timed {
  pcsim::RunResult result;
  double hostSeconds;
};

Timed runGuest(const char* name, const std::string& tail, pcsim::CpuModel cpu = pcsim::CpuModel::I386) {
  pcsim::MachineConfig config;
  config.cpu = cpu;
  pcsim::Machine m(config, std::make_unique<pcsim::testing::TextCard>());
  m.load(guest(name), tail, pcsim::ProgramFormat::Com);
  const auto start = Clock::now();
  pcsim::RunResult r = m.run();
  const double took = secondsSince(start);
  if (r.outcome != pcsim::Outcome::Exited) {
    std::fprintf(stderr, "%s did not exit: %s\n", name, r.message.c_str());
    std::exit(1);
  }
  return {std::move(r), took};
}

// The host's own DEC/JNZ loop; volatile keeps every round in memory, as the
// simulated loop keeps its counter in a register file in memory.
double nativeLoopSeconds(double rounds) {
  volatile uint64_t counter = static_cast<uint64_t>(rounds);
  const auto start = Clock::now();
  while (counter) counter = counter - 1;
  return secondsSince(start);
}

double memcpySeconds(size_t bytes, int times) {
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  const auto start = Clock::now();
  for (int i = 0; i < times; ++i) {
    std::memcpy(to.data(), from.data(), bytes);
    asm volatile("" : : "r"(to.data()) : "memory");
  }
  return secondsSince(start);
}

}  // namespace

int main() {
  constexpr int LoopRepeats = 150;  // x 65536 rounds of DEC CX / JNZ
  const Timed loop = runGuest("bench_loop", std::to_string(LoopRepeats));
  const double loopRate = static_cast<double>(loop.result.instructions) / loop.hostSeconds;
  const double rounds = LoopRepeats * 65536.0;
  const double native = nativeLoopSeconds(rounds);
  std::printf("tight loop:  %.1f M simulated instructions/s (%llu in %.3f s)\n", loopRate / 1e6,
              static_cast<unsigned long long>(loop.result.instructions), loop.hostSeconds);
  std::printf("             %.0fx slower than the host running the same loop (%.1f M rounds/s)\n",
              loop.hostSeconds / native, rounds / native / 1e6);
  std::printf("             %.2fx the speed of the simulated processor (%u instructions/s)\n",
              loopRate / pcsim::DefaultInstructionsPerSecond, pcsim::DefaultInstructionsPerSecond);

  constexpr int Copies = 400;
  constexpr size_t CopyBytes = 30000;
  const Timed copy = runGuest("bench_copy", std::to_string(Copies));
  const double copied = static_cast<double>(Copies) * CopyBytes;
  const double host = memcpySeconds(CopyBytes, Copies);
  std::printf("rep movsb:   %.1f MB/s simulated (%.1f MB in %.3f s, %llu instructions counted)\n",
              copied / copy.hostSeconds / 1e6, copied / 1e6, copy.hostSeconds,
              static_cast<unsigned long long>(copy.result.instructions));
  std::printf("             %.0fx slower than the host's memcpy of the same bytes (%.0f MB/s)\n",
              copy.hostSeconds / host, copied / host / 1e6);
  std::printf("             %.2fx the speed of the simulated processor\n", copy.result.seconds / copy.hostSeconds);

  constexpr int Decodes = 400;
  std::printf("decoding:    run-length decoding loop, 8086 code, on each processor model\n");
  double rate386 = 0;
  for (auto it = pcsim::cpuModels().rbegin(); it != pcsim::cpuModels().rend(); ++it) {
    const Timed decode = runGuest("bench_decode", std::to_string(Decodes), *it);
    const double rate = static_cast<double>(decode.result.instructions) / decode.hostSeconds;
    if (*it == pcsim::CpuModel::I386) rate386 = rate;
    std::printf("             %-4s %.1f M simulated instructions/s, %.3fx the 386 model's\n",
                std::string(pcsim::cpuModelName(*it)).c_str(), rate / 1e6, rate / rate386);
  }
  return 0;
}
