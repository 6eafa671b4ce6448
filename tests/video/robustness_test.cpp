// Programs may put any value into any register. Whatever they write, the
// models must keep to their memory and render a consistent screen.
#include <gtest/gtest.h>

#include <random>

#include "fake_machine.h"

namespace pcsim::video {
namespace {

TEST(Robustness, AnyRegisterValuesRenderAConsistentScreen) {
  struct Range { uint16_t first, last; };
  const Range ports[] = {{0x3B0, 0x3BF}, {0x3C0, 0x3CF}, {0x3D0, 0x3DF}};
  for (const std::string& name : cardNames()) {
    testing::Rig rig(name);
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round) {
      for (int i = 0; i < 40; ++i) {
        const Range& r = ports[random() % std::size(ports)];
        const auto port = static_cast<uint16_t>(r.first + random() % (r.last - r.first + 1));
        rig.out(port, static_cast<uint8_t>(random()));
        rig.in(port);
      }
      rig.machine.now = round * 0.0013;
      const uint32_t linear = 0xA0000 + random() % 0x20000;
      rig.card->writeVideo(linear, static_cast<uint8_t>(random()));
      uint8_t value;
      rig.card->readVideo(linear, value);
      const Image screen = rig.card->render();
      ASSERT_GE(screen.width, 0) << name;
      ASSERT_GE(screen.height, 0) << name;
      ASSERT_EQ(screen.pixels.size(), static_cast<size_t>(screen.width) * screen.height) << name;
    }
  }
}

}  // namespace
}  // namespace pcsim::video
