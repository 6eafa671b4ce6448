// Virtual time: instructions executed plus idle time skipped, counted in
// "cycles" of one instruction each, and the PC timer's tick schedule.
#pragma once

#include <cmath>
#include <cstdint>

namespace pcsim {

class VirtualClock {
 public:
  // The 8253 timer's input clock and the BIOS's divisor: 18.2065 ticks/s.
  static constexpr uint64_t TimerInputHz = 1193182;
  static constexpr uint64_t TickDivisor = 65536;
  static constexpr double TickSeconds = static_cast<double>(TickDivisor) / TimerInputHz;

  explicit VirtualClock(uint32_t instructionsPerSecond) : rate_(instructionsPerSecond) {}

  double seconds(uint64_t cycles) const { return static_cast<double>(cycles) / rate_; }
  // The first cycle at or after the given time; a time too far off for 64
  // bits of cycles (about 117,000 years at 5 million a second) saturates,
  // never reaching it.
  uint64_t cyclesAt(double seconds) const {
    if (!(seconds > 0)) return 0;
    const double cycles = std::ceil(seconds * rate_);
    constexpr double Beyond = 18446744073709551616.0;  // 2^64
    return cycles >= Beyond ? UINT64_MAX : static_cast<uint64_t>(cycles);
  }
  // The cycle at which timer tick n (counted from 1) comes.
  uint64_t tickCycle(uint64_t n) const {
    const Wide c = static_cast<Wide>(n) * TickDivisor * rate_;
    return static_cast<uint64_t>((c + TimerInputHz - 1) / TimerInputHz);
  }

 private:
  __extension__ typedef unsigned __int128 Wide;  // n * 65536 * rate overflows 64 bits after weeks
  uint32_t rate_;
};

}  // namespace pcsim
