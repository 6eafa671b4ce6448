#include "guest.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "test_card.h"

namespace pcsim::testing {

std::vector<uint8_t> guestBytes(std::string_view name) {
  const std::string path = std::string(PCSIM_GUEST_DIR) + "/" + std::string(name) + ".COM";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing guest program " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Machine> guestMachine(std::string_view name, std::string_view tail, MachineConfig config) {
  auto m = std::make_unique<Machine>(std::move(config), std::make_unique<TextCard>());
  const auto bytes = guestBytes(name);
  // Guests whose source writes an MZ header load as executables.
  const bool exe = bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
  m->load(bytes, tail, exe ? ProgramFormat::Exe : ProgramFormat::Com);
  return m;
}

RunResult runGuest(std::string_view name, std::string_view tail, MachineConfig config) {
  return guestMachine(name, tail, std::move(config))->run();
}

MachineConfig smallBudget(uint64_t instructions) {
  MachineConfig c;
  c.instructionBudget = instructions;
  return c;
}

}  // namespace pcsim::testing
