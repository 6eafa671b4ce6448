#include "pcsim/events.h"

namespace pcsim {

void EventLog::add(std::string_view category, std::string text, uint64_t instruction) {
  auto it = counts_.find(category);
  if (it == counts_.end()) it = counts_.emplace(std::string(category), 0).first;
  const bool kept = ++it->second <= KeptPerCategory;
  if (!kept && !listener_) return;
  Event event{std::string(category), std::move(text), instruction, clock_ ? clock_() : 0.0};
  if (listener_) listener_(event);
  if (kept) events_.push_back(std::move(event));
}

std::vector<Event> EventLog::of(std::string_view category) const {
  std::vector<Event> out;
  for (const Event& e : events_)
    if (e.category == category) out.push_back(e);
  return out;
}

uint64_t EventLog::count(std::string_view category) const {
  auto it = counts_.find(category);
  return it == counts_.end() ? 0 : it->second;
}

bool EventLog::contains(std::string_view category, std::string_view text) const {
  for (const Event& e : events_)
    if (e.category == category && e.text.find(text) != std::string::npos) return true;
  return false;
}

std::string EventLog::dump() const {
  std::string out;
  for (const Event& e : events_) {
    out += e.category;
    out += ": ";
    out += e.text;
    out += '\n';
  }
  return out;
}

}  // namespace pcsim
