#include <gtest/gtest.h>

#include "pcsim/keys.h"

namespace pcsim {
namespace {

TEST(KeyScript, Parses) {
  const auto keys = parseKeyScript("x@2.5s,enter,f1@3s,ctrl-a");
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], (ScriptedKey{'x', 0x2D, 2.5}));
  EXPECT_EQ(keys[1], (ScriptedKey{0x0D, 0x1C, 2.5}));
  EXPECT_EQ(keys[2], (ScriptedKey{0x00, 0x3B, 3.0}));
  EXPECT_EQ(keys[3], (ScriptedKey{0x01, 0x1E, 3.0}));
}

}  // namespace
}  // namespace pcsim
