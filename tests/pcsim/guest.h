// Running the small guest programs of these tests in a machine with the
// test card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pcsim/machine.h"

namespace pcsim::testing {

// The bytes of a guest program built from tests/pcsim/guests/NAME.asm.
std::vector<uint8_t> guestBytes(std::string_view name);

// A machine with the test card, the guest loaded as a .COM program.
std::unique_ptr<Machine> guestMachine(std::string_view name, std::string_view tail = {}, MachineConfig config = {});

// Loads and runs the guest.
RunResult runGuest(std::string_view name, std::string_view tail = {}, MachineConfig config = {});

// A configuration with a small budget, so that a faulty run ends quickly.
MachineConfig smallBudget(uint64_t instructions = 2'000'000);

}  // namespace pcsim::testing
