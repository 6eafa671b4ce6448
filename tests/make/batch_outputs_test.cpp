#include "make/batch_outputs.h"

#include <gtest/gtest.h>

#include <utility>

namespace showpic::make {
namespace {

TEST(DosName, IsEightCapitalsInAsciiAndExe) {
  const std::pair<const char*, const char*> cases[] = {
      {"photo.png", "PHOTO.EXE"},
      {"dir/Holiday-2024.jpg", "HOLIDAY-.EXE"},
      {"a b.c.gif", "A_B_C.EXE"},
      {"", "PICTURE.EXE"},
      {"x/über.bmp", "UBER.EXE"},
      {"verylongname", "VERYLONG.EXE"},
      // Other scripts in ASCII, as a person would spell them.
      {"ÜNÏCØ.png", "UNICO.EXE"},
      {"Ünïcødé-фото.jpg", "UNICODE-.EXE"},
      {"фото.jpg", "FOTO.EXE"},
      {"日本語.jpg", "RIBENYU.EXE"},
      {"Ελλάδα 2.png", "ELLADA_2.EXE"},
      {"straße.gif", "STRASSE.EXE"},
      // No ASCII form, or no UTF-8 at all: nothing of the stem is left.
      {"🙂.png", "PICTURE.EXE"},
      {"\xFF\xFE.png", "PICTURE.EXE"},
  };
  for (const auto& [input, name] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(dosNameFor(input), name);
  }
}

}  // namespace
}  // namespace showpic::make
