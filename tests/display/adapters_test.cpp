// The adapter table against the simulated PC: every kind of card has a
// name in the table, and every name builds the card that answers to it.
#include "display/adapters.h"

#include <gtest/gtest.h>

#include <set>

#include "display/screen.h"
#include "pcsim/machine.h"

namespace showpic::display {
namespace {

// Every family and every Super VGA chip has a card in the table (the
// enumerations end with SuperVga and Vesa), each chip on a Super VGA card
// only.
TEST(Adapters, EveryFamilyAndChipIsInTheTable) {
  std::set<Family> families;
  std::set<SuperVgaChip> chips;
  for (const Adapter& a : adapters()) {
    families.insert(a.family);
    chips.insert(a.chip);
    EXPECT_EQ(a.family == Family::SuperVga, a.chip != SuperVgaChip::None) << a.name;
  }
  for (int f = 0; f <= static_cast<int>(Family::SuperVga); ++f)
    EXPECT_TRUE(families.count(static_cast<Family>(f))) << "family " << f << " has no card in the adapter table";
  for (int c = 0; c <= static_cast<int>(SuperVgaChip::Vesa); ++c)
    EXPECT_TRUE(chips.count(static_cast<SuperVgaChip>(c))) << "chip " << c << " has no card in the adapter table";
}

TEST(Adapters, EveryNameBuildsItsCardAndBootsAMachine) {
  std::set<std::string_view> seen;
  for (const Adapter& a : adapters()) {
    SCOPED_TRACE(std::string(a.name));
    EXPECT_TRUE(seen.insert(a.name).second) << "named twice";
    std::unique_ptr<pcsim::Card> card = pcsim::makeCard(a.name);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), a.name);
    pcsim::MachineConfig config;
    config.adapter = a.name;
    EXPECT_NO_THROW(pcsim::Machine{config});
    EXPECT_NE(findAdapter(a.name), nullptr);
  }
  // The names the simulated PC lists, one for each row of the table, each
  // build the card that answers to it.
  const std::vector<std::string> names = pcsim::cardNames();
  EXPECT_EQ(names.size(), adapters().size());
  for (const std::string& name : names) {
    std::unique_ptr<pcsim::Card> card = pcsim::makeCard(name);
    ASSERT_TRUE(card) << name;
    EXPECT_EQ(card->name(), name);
  }
  EXPECT_FALSE(pcsim::makeCard("s3"));
  EXPECT_EQ(findAdapter("VGA"), nullptr);
}

// What the display model makes of each family: a 640x480 picture in 256
// colours shows on the VGAs only, in 640x480 where the card has the mode.
TEST(Adapters, TheFamilyAgreesWithTheCard) {
  PictureHeader picture{};
  picture.width = 640, picture.height = 480, picture.bitsPerPixel = 8;
  for (const Adapter& a : adapters()) {
    SCOPED_TRACE(std::string(a.name));
    EXPECT_EQ(screenModeFor(a, picture).has_value(), a.family == Family::Vga || a.family == Family::SuperVga);
    EXPECT_EQ(screenModeFor(a, picture) == ScreenMode::Svga640x480x256, hasSuperVgaMode(a));
  }
}

}  // namespace
}  // namespace showpic::display
