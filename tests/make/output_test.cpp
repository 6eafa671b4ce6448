#include "make/output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "make/error.h"
#include "tests/make/scratch_dir.h"

namespace showpic::make {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(DosName, IsEightCapitalsAndExe) {
  const std::pair<const char*, const char*> cases[] = {
      {"photo.png", "PHOTO.EXE"},          {"dir/Holiday-2024.jpg", "HOLIDAY-.EXE"},
      {"a b.c.gif", "A_B_C.EXE"},          {"", "PICTURE.EXE"},
      {"x/über.bmp", "__BER.EXE"},         {"verylongname", "VERYLONG.EXE"},
  };
  for (const auto& [input, name] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(dosNameFor(input), name);
  }
}

TEST(OutputPaths, OneFileOrOnePerInputInADirectory) {
  const testing::ScratchDir dir;
  EXPECT_EQ(outputPathsFor({"a.png"}, "OUT.EXE"), std::vector<fs::path>{"OUT.EXE"});
  EXPECT_EQ(outputPathsFor({"x/a.png", "b.jpg"}, "out/"), (std::vector<fs::path>{"out/A.EXE", "out/B.EXE"}));
  EXPECT_EQ(outputPathsFor({"a.png"}, dir.path().string()), std::vector<fs::path>{dir.path() / "A.EXE"});
  EXPECT_THROW(outputPathsFor({"a.png", "b.png"}, "OUT.EXE"), Error);
  try {
    outputPathsFor({"one/pic.png", "two/pic.gif"}, "out/");
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("PIC.EXE"), std::string::npos) << e.what();
  }
}

TEST(WriteAtomically, WritesWholeFilesOnlyAndReplacesOnlyWhenAllowed) {
  const testing::ScratchDir dir;
  const fs::path file = dir.path() / "PIC.EXE";
  writeFileAtomically(file, bytes("first"), false);
  EXPECT_EQ(contents(file), "first");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  try {
    writeFileAtomically(file, bytes("second"), false);
    ADD_FAILURE() << "replaced";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("--force"), std::string::npos) << e.what();
  }
  EXPECT_EQ(contents(file), "first");
  writeFileAtomically(file, bytes("third"), true);
  EXPECT_EQ(contents(file), "third");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"PIC.EXE"});
}

TEST(WriteAtomically, LeavesNothingBehindWhenItCannotWrite) {
  const testing::ScratchDir dir;
  fs::create_directory(dir.path() / "sub");
  fs::create_directory(dir.path() / "locked");
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = ::geteuid() == 0;
  const struct {
    fs::path path;
    const char* message;
  } cases[] = {
      {dir.path() / "missing" / "PIC.EXE", "cannot write"},
      {dir.path() / "sub", "is a directory"},
      {dir.path() / "locked" / "PIC.EXE", "Permission denied"},
      {"/dev/full", "No space left"},  // a device is written in place
  };
  for (const auto& c : cases) {
    if (root && std::string(c.message) == "Permission denied") continue;
    SCOPED_TRACE(c.path.string());
    try {
      writeFileAtomically(c.path, bytes("data"), true);
      ADD_FAILURE() << "written";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"locked", "sub"}));
  EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(WriteAtomically, WritesDevicesInPlaceAndFollowsLinks) {
  writeFileAtomically("/dev/null", bytes("data"), false);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const testing::ScratchDir dir;
  fs::create_directory(dir.path() / "real");
  writeFileAtomically(dir.path() / "real" / "PIC.EXE", bytes("old"), false);
  fs::create_symlink(dir.path() / "real" / "PIC.EXE", dir.path() / "LINK.EXE");
  EXPECT_THROW(writeFileAtomically(dir.path() / "LINK.EXE", bytes("new"), false), Error);
  writeFileAtomically(dir.path() / "LINK.EXE", bytes("new"), true);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.EXE"));
  EXPECT_EQ(contents(dir.path() / "real" / "PIC.EXE"), "new");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"LINK.EXE", "real"}));
}

}  // namespace
}  // namespace showpic::make
