#include "files/dos_names.h"

#include <gtest/gtest.h>

#include <utility>

namespace showpic::files {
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
      // No ASCII form: nothing of the stem is left; a byte that is no UTF-8 is "_".
      {"🙂.png", "PICTURE.EXE"},
      {"caf\xE9.png", "CAF_.EXE"},
  };
  for (const auto& [input, name] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(dosNameFor(input), name);
  }
}

}  // namespace
}  // namespace showpic::files
