#include "make/colour.h"

#include <gtest/gtest.h>

#include "make/error.h"

namespace showpic::make {
namespace {

TEST(ParseColour, ReadsHexAndNames) {
  const std::pair<const char*, Rgb> cases[] = {
      {"#102030", {0x10, 0x20, 0x30}},
      {"A0b0C0", {0xA0, 0xB0, 0xC0}},
      {"#fff", {0xFF, 0xFF, 0xFF}},
      {"#1a2", {0x11, 0xAA, 0x22}},
      {"black", {0, 0, 0}},
      {"White", {255, 255, 255}},
      {"grey", {128, 128, 128}},
      {"gray", {128, 128, 128}},
      {"blue", {0, 0, 255}},
      // The colour names of CSS, in any case, with CSS's values.
      {"hotpink", {0xFF, 0x69, 0xB4}},
      {"aliceblue", {0xF0, 0xF8, 0xFF}},
      {"YellowGreen", {0x9A, 0xCD, 0x32}},
      {"green", {0, 0x80, 0}},
      {"lime", {0, 0xFF, 0}},
      {"rebeccapurple", {0x66, 0x33, 0x99}},
      {"DarkSlateGrey", {0x2F, 0x4F, 0x4F}},
  };
  for (const auto& [text, colour] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseColour(text), colour);
  }
  for (const char* bad : {"", "#", "#12345", "#1234567", "#ggg", "purpel", "hot pink", "12 34 56"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parseColour(bad), Error);
  }
}

}  // namespace
}  // namespace showpic::make
