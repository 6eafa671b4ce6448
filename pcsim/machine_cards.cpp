// The machine built with a card chosen by name. Kept apart so that code
// supplying its own card does not need the card models linked in.
#include <string>

#include "display/adapters.h"

#include "pcsim/machine.h"

namespace pcsim {

namespace {
std::unique_ptr<Card> cardNamed(const std::string& name) {
  auto card = makeCard(name);
  if (!card) {
    std::string known;
    for (const std::string& n : cardNames()) known += (known.empty() ? "" : ", ") + n;
    throw showpic::display::UnknownAdapter("unknown display adapter \"" + name + "\" (known: " + known + ")");
  }
  return card;
}
}  // namespace

Machine::Machine(MachineConfig config) : Machine(config, cardNamed(config.adapter)) {}

}  // namespace pcsim
