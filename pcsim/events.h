// The event log of one simulated run: what the program did to the machine,
// in the order it happened, for tests and for `showpic run` to report.
//
// Categories in use:
//   "mode"        display mode changes (logged by the card)
//   "port"        port writes, named by register where a device knows it
//   "bank"        Super VGA bank selects (logged by the card)
//   "vector"      interrupt vector changes, by DOS call or direct IVT write
//   "console"     text printed through DOS
//   "key"         keys taken from or seen in the keyboard buffer
//   "stray-write" memory writes outside everything the program may change
//   "fault"       an instruction the processor model lacks (the run stops)
//   "exit"        program end and its exit code
//   "run"         the end of a run: outcome, instructions, final state
//   "call"        DOS and BIOS calls with their registers (when asked for)
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pcsim {

struct Event {
  std::string category;
  std::string text;
  uint64_t instruction = 0;  // instructions executed when it happened
  double seconds = 0;        // virtual time when it happened
};

class EventLog {
 public:
  // Categories keep at most this many events each; count() goes on counting
  // beyond it, so a program that writes all over memory cannot exhaust the
  // host's memory through its log.
  static constexpr size_t KeptPerCategory = 100000;

  void add(std::string_view category, std::string text, uint64_t instruction);

  // Where the virtual time of each event comes from (the machine's clock).
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
  // Called with every event as it is added, also those beyond what the
  // log keeps: for writing the whole log out as the run goes.
  void setListener(std::function<void(const Event&)> listener) { listener_ = std::move(listener); }

  const std::vector<Event>& all() const { return events_; }
  std::vector<Event> of(std::string_view category) const;
  // Every event added in the category, also those not kept.
  uint64_t count(std::string_view category) const;
  // True once the category keeps no more events (they are only counted).
  bool full(std::string_view category) const { return count(category) >= KeptPerCategory; }
  // True while events of the category are kept or streamed: once they are
  // only counted, their text is needed by no one.
  bool takesText(std::string_view category) const { return listener_ || !full(category); }
  // True when an event of the category contains the text.
  bool contains(std::string_view category, std::string_view text) const;
  // One line per event, "category: text", for messages of failing tests.
  std::string dump() const;

 private:
  std::vector<Event> events_;
  std::map<std::string, uint64_t, std::less<>> counts_;
  std::function<double()> clock_;
  std::function<void(const Event&)> listener_;
};

}  // namespace pcsim
