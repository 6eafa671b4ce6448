#include "cli/disk/slide_show.h"

namespace showpic::cli::disk {
namespace {

// DOS keeps a command line of 127 characters; the longest 8.3 name and
// the space after it leave this much for the switches.
constexpr std::size_t MaxSwitches = 127 - 12 - 1;

}  // namespace

std::string slideShowBatch(const std::vector<Slide>& slides) {
  std::string batch = "ECHO OFF\r\nREM The pictures on this disk in turn, made by showpic disk\r\n";
  for (const Slide& slide : slides)
    batch += slide.program + (slide.switches.empty() ? "" : " " + slide.switches) + "\r\n";
  batch += "PAUSE\r\n";
  return batch;
}

std::string whyNotSwitches(std::string_view switches) {
  for (char c : switches) {
    if (c < 0x20 || c > 0x7e) return "the switches must be printable text";
    if (c == '%' || c == '<' || c == '>' || c == '|')
      return std::string("the switches may not hold '") + c + "', which a batch file would take for itself";
  }
  if (switches.size() > MaxSwitches)
    return "the switches are longer than the " + std::to_string(MaxSwitches) + " characters DOS leaves for them";
  return "";
}

}  // namespace showpic::cli::disk
