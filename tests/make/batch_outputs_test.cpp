#include "make/batch_outputs.h"

#include <gtest/gtest.h>

#include <utility>

namespace showpic::make {
namespace {

TEST(DosName, IsEightCapitalsAndExe) {
  const std::pair<const char*, const char*> cases[] = {
      {"photo.png", "PHOTO.EXE"},  {"dir/Holiday-2024.jpg", "HOLIDAY-.EXE"},
      {"a b.c.gif", "A_B_C.EXE"},  {"", "PICTURE.EXE"},
      {"x/über.bmp", "__BER.EXE"}, {"verylongname", "VERYLONG.EXE"},
  };
  for (const auto& [input, name] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(dosNameFor(input), name);
  }
}

}  // namespace
}  // namespace showpic::make
