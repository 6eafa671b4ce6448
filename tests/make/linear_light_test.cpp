#include "make/linear_light.h"

#include <gtest/gtest.h>

namespace showpic::make {
namespace {

// Ottosson's published Oklab values of the sRGB primaries and white, whose
// cone responses lie well above the straight toe near black: they hold the
// matrices and the cube root to five decimals.
TEST(Oklab, OfThePrimariesAndWhiteAsPublished) {
  struct Case {
    const char* what;
    std::uint8_t r, g, b;
    float l, a, bAxis;
  } cases[] = {
      {"white", 255, 255, 255, 1.0f, 0.0f, 0.0f},
      {"red", 255, 0, 0, 0.627955f, 0.224863f, 0.125846f},
      {"green", 0, 255, 0, 0.866440f, -0.233888f, 0.179498f},
      {"blue", 0, 0, 255, 0.452014f, -0.032457f, -0.311528f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Oklab o = oklabFromSrgb(c.r, c.g, c.b);
    EXPECT_NEAR(o.l, c.l, 2e-5);
    EXPECT_NEAR(o.a, c.a, 2e-5);
    EXPECT_NEAR(o.b, c.bAxis, 2e-5);
  }
}

}  // namespace
}  // namespace showpic::make
