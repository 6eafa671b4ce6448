// `showpic disk`: floppy images of every standard size that the tools of
// another author (fsck.fat, mdir) take for sound disks; as many pictures
// as fit and no more, a refusal that says how many fit; DOS names and the
// SHOW.BAT that runs them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/disk/disk_room.h"
#include "disk_tools.h"
#include "format/codec.h"
#include "tests/case_names.h"
#include "tests/cli/showpic_runner.h"

namespace showpic::disk::testing {
namespace {

using cli::testing::RunResult;
using cli::testing::Scratch;
using format::EncodingChoice;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A two-colour picture of about `kilobytes` KB, raw so that its size is known.
std::vector<uint8_t> pictureOfAbout(int kilobytes) {
  const int height = kilobytes * 1024 * 8 / 640;
  return cli::testing::pictureFile(cli::testing::pattern(640, height, 1), 1, EncodingChoice::Raw,
                                   cli::testing::testPalette());
}

std::vector<uint8_t> smallestPicture() {
  return cli::testing::pictureFile(cli::testing::pattern(8, 1, 1), 1, EncodingChoice::Raw, cli::testing::testPalette());
}

// "N bytes free" as mdir says it (digits grouped by spaces).
long freeBytes(const std::string& mdirOutput) {
  std::smatch m;
  if (!std::regex_search(mdirOutput, m, std::regex("([0-9][0-9 ]*) bytes free"))) return -1;
  std::string digits = m[1];
  std::erase(digits, ' ');
  return std::stol(digits);
}

// --- Each size: the IBM PC's floppy formats ---------------------------------

struct FormatCase {
  const char* name;  // --format
  long bytes;        // of the image: every sector of the disk
  uint8_t media;     // the media descriptor in the boot sector and the FAT's first byte
  int rootEntries;   // the root directory's fixed size
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

const FormatCase Formats[] = {
    {"160k", 160 * 1024, 0xFE, 64},    {"180k", 180 * 1024, 0xFC, 64},  {"320k", 320 * 1024, 0xFF, 112},
    {"360k", 360 * 1024, 0xFD, 112},   {"720k", 720 * 1024, 0xF9, 112}, {"1.2m", 1200 * 1024, 0xF9, 224},
    {"1.44m", 1440 * 1024, 0xF0, 224},
};

constexpr size_t MediaByte = 21;     // in the boot sector's parameter block
constexpr size_t SectorBytes = 512;  // the first FAT follows the boot sector
constexpr size_t RootEntriesAt = 17;

class DiskFormat : public ::testing::TestWithParam<FormatCase> {};

// Far more pictures than the disk holds are refused, nothing written, with
// how many fit and the room left; that many make a sound disk whose free
// room, as mdir counts it, is what the refusal said and too little for one
// more picture.
TEST_P(DiskFormat, HoldsAsManyPicturesAsFitAndRefusesOneMore) {
  SKIP_WITHOUT_DISK_TOOLS();
  const FormatCase& c = GetParam();
  Scratch s;
  const std::vector<uint8_t> picture = pictureOfAbout(20);
  s.write("P.EXE", picture);
  const int tooMany = static_cast<int>(c.bytes / picture.size()) + 1;
  std::vector<std::string> args = {"disk", "-o", "PICS.IMG", "--format", c.name};
  for (int i = 0; i < tooMany; ++i) args.push_back("P.EXE");

  RunResult refused = s.showpic(args);
  EXPECT_EQ(refused.exitCode, 1);
  std::smatch m;
  const std::string pattern = "does not fit on a " + std::string(c.name) + " disk: it needs [0-9]+ KB on the disk; " +
                              "([0-9]+) of the " + std::to_string(tooMany) +
                              " pictures fit, with ([0-9]+) (KB|bytes) left";
  ASSERT_TRUE(std::regex_search(refused.err, m, std::regex(pattern))) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(s.path("PICS.IMG"))) << "nothing is written";
  const int fit = std::stoi(m[1]);
  const long left = std::stol(m[2]) * (m[3] == "KB" ? 1024 : 1);

  args.resize(5 + static_cast<size_t>(fit));
  RunResult written = s.showpic(args);
  ASSERT_EQ(written.exitCode, 0) << written.err;
  const std::vector<uint8_t> image = s.read("PICS.IMG");
  ASSERT_EQ(static_cast<long>(image.size()), c.bytes);
  EXPECT_EQ(image[MediaByte], c.media);
  EXPECT_EQ(image[SectorBytes], c.media) << "the FAT starts with the media byte";
  EXPECT_EQ(image[RootEntriesAt] | image[RootEntriesAt + 1] << 8, c.rootEntries);
  const ToolRun fsck = fsckFat(s.path("PICS.IMG"));
  EXPECT_EQ(fsck.exitCode, 0) << fsck.out;
  const ToolRun dir = mdir(s.path("PICS.IMG"));
  ASSERT_EQ(dir.exitCode, 0) << dir.out;
  EXPECT_TRUE(contains(dir.out, std::to_string(fit + 1) + " files")) << dir.out;
  const long free = freeBytes(dir.out);
  EXPECT_EQ(m[3] == "KB" ? free / 1024 * 1024 : free, left) << dir.out;
  EXPECT_LT(free, static_cast<long>(picture.size())) << "one more picture would have fitted";
  EXPECT_EQ(mtype(s.path("PICS.IMG"), "P~1.EXE"), std::string(picture.begin(), picture.end()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DiskFormat, ::testing::ValuesIn(Formats),
                         [](const ::testing::TestParamInfo<FormatCase>& testCase) {
                           std::string name = std::string("Floppy") + testCase.param.name;
                           std::erase(name, '.');
                           return name;
                         });

// The root directory holds a fixed number of files; the smallest picture
// (the viewer alone is some 7 KB) fills any floppy's data area first, so
// this is checked on the plan itself: 3 entries, the label's taken.
TEST(DiskRoom, AFullRootDirectoryIsRefusedWithHowManyFit) {
  const cli::disk::DiskRoom room{512, 100, 3};
  const std::vector<cli::disk::DiskFile> files = {{"SHOW.BAT", 100}, {"A.EXE", 1000}, {"B.EXE", 1000}, {"C.EXE", 1}};
  try {
    cli::disk::checkFits(files, 3, room, "360k");
    ADD_FAILURE() << "four files in three entries";
  } catch (const cli::CommandError& e) {
    EXPECT_EQ(std::string(e.what()),
              "C.EXE does not fit on a 360k disk: the root directory of a 360k disk is full "
              "(it holds 3 files); 2 of the 3 pictures fit, with 47 KB left after them (a "
              "larger --format, or fewer pictures)");
  }
  EXPECT_NO_THROW(cli::disk::checkFits({files.begin(), files.end() - 1}, 2, room, "360k"));
}

// --- Names, label, the show ----------------------------------------------------

TEST(DiskNames, EachPictureGetsItsDosNameAndShowBatRunsThemInOrder) {
  SKIP_WITHOUT_DISK_TOOLS();
  Scratch s;
  std::filesystem::create_directory(s.path("other"));
  const std::vector<uint8_t> twoColours = smallestPicture();
  const std::vector<uint8_t> colours =
      cli::testing::pictureFile(cli::testing::pattern(16, 4, 8), 8, EncodingChoice::RunLength,
                                cli::testing::testPalette());
  s.write("photo.exe", colours);
  s.write("other/Photo.EXE", twoColours);
  s.write("con.exe", twoColours);
  s.write("show.exe", twoColours);
  s.write("a long name.exe", colours);
  RunResult r = s.showpic({"disk", "photo.exe", "other/Photo.EXE", "con.exe", "show.exe", "a long name.exe", "-o",
                           "N.IMG", "--label", "Holiday '89"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "showpic disk: N.IMG: 360k disk HOLIDAY '89, 5 pictures and SHOW.BAT\n");
  const std::string dir = mdir(s.path("N.IMG")).out;
  EXPECT_TRUE(contains(dir, "Volume in drive : is HOLIDAY '89")) << dir;
  // A device name cannot be a file on DOS; SHOW.EXE would run in place of
  // SHOW.BAT where the user types SHOW.
  for (const char* name :
       {"SHOW     BAT", "PHOTO    EXE", "PHOTO~1  EXE", "CON~1    EXE", "SHOW~1   EXE", "A_LONG_N EXE"})
    EXPECT_TRUE(contains(dir, name)) << name << " in\n" << dir;
  EXPECT_EQ(mtype(s.path("N.IMG"), "PHOTO~1.EXE"), std::string(twoColours.begin(), twoColours.end()));
  // Pictures of more than two colours fade in and out where a VGA shows them.
  EXPECT_EQ(mtype(s.path("N.IMG"), "SHOW.BAT"),
            "ECHO OFF\r\nREM The pictures on this disk in turn, made by showpic disk\r\n"
            "PHOTO.EXE /W05 /FAD\r\nPHOTO~1.EXE /W05\r\nCON~1.EXE /W05\r\nSHOW~1.EXE /W05\r\n"
            "A_LONG_N.EXE /W05 /FAD\r\nPAUSE\r\n");

  r = s.showpic({"disk", "photo.exe", "con.exe", "-o", "N.IMG", "--show", "/W10 /KEY", "--force"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(mtype(s.path("N.IMG"), "SHOW.BAT"), "\r\nPHOTO.EXE /W10 /KEY\r\nCON~1.EXE /W10 /KEY\r\n"));
}

// The image may go to standard output ("-o -"), whole, and the line saying
// what it holds to standard error.
TEST(DiskNames, AnImageOnStandardOutputIsTheWholeDisk) {
  SKIP_WITHOUT_DISK_TOOLS();
  Scratch s;
  s.write("P.EXE", smallestPicture());
  RunResult r = s.showpic({"disk", "P.EXE", "-o", "-", "--format", "160k"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.size(), 160u * 1024);
  EXPECT_EQ(r.err, "showpic disk: -: 160k disk, 1 picture and SHOW.BAT\n");
}

// info on a disk lists its pictures, each described as info describes it.
TEST(DiskInfo, ListsThePicturesOnTheDisk) {
  SKIP_WITHOUT_DISK_TOOLS();
  Scratch s;
  s.write("A.EXE", smallestPicture());
  s.write("B.EXE", pictureOfAbout(2));
  ASSERT_EQ(s.showpic({"disk", "A.EXE", "B.EXE", "-o", "P.IMG", "--format", "720k", "--label", "pics"}).exitCode, 0);
  RunResult text = s.showpic({"info", "P.IMG"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_TRUE(
      text.out.starts_with("P.IMG: 720k floppy disk PICS, 3 files, 2 pictures\nA.EXE: self-displaying "
                           "picture, 8 x 1, 1 bit a pixel"))
      << text.out;
  EXPECT_TRUE(contains(text.out, "\nB.EXE: self-displaying picture, 640 x ")) << text.out;
  RunResult json = s.showpic({"info", "P.IMG", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  for (const char* part : {"\"format\": \"720k\"", "\"label\": \"PICS\"", "\"SHOW.BAT\"", "\"file\": \"B.EXE\""})
    EXPECT_TRUE(contains(json.out, part)) << part << " in " << json.out;
}

// --- What is refused before anything is written ----------------------------------

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;  // after "disk P.EXE"
  int exitCode;
  const char* message;
};

class DiskRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DiskRefusal, NamesTheReasonAndWritesNothing) {
  SKIP_WITHOUT_DISK_TOOLS();
  Scratch s;
  s.write("P.EXE", smallestPicture());
  s.write("NOT.EXE", cli::testing::dosProgram({0xCD, 0x20}));
  s.write("OLD.IMG", {1, 2, 3});
  std::vector<std::string> args = {"disk", "P.EXE"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  RunResult r = s.showpic(args);
  EXPECT_EQ(r.exitCode, GetParam().exitCode);
  EXPECT_TRUE(contains(r.err, GetParam().message)) << r.err;
  EXPECT_EQ(s.files(), (std::vector<std::string>{"NOT.EXE", "OLD.IMG", "P.EXE"}));
  EXPECT_EQ(s.read("OLD.IMG"), (std::vector<uint8_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DiskRefusal,
    ::testing::Values(
        RefusalCase{"ExistingImage", {"-o", "OLD.IMG"}, 1, "OLD.IMG already exists (use --force to replace it)"},
        RefusalCase{"ImageIsAnInput", {"OLD.IMG", "-o", "OLD.IMG", "--force"}, 1, "OLD.IMG"},
        RefusalCase{"NotAPicture", {"NOT.EXE", "-o", "N.IMG"}, 1, "NOT.EXE: "},
        RefusalCase{"MissingPicture", {"GONE.EXE", "-o", "N.IMG"}, 1, "cannot open GONE.EXE"},
        RefusalCase{"UnknownFormat", {"-o", "N.IMG", "--format", "400k"}, 2, "'400k' is not one of 160k, 180k"},
        RefusalCase{"LabelTooLong", {"-o", "N.IMG", "--label", "ABCDEFGHIJKL"}, 2, "at most 11 characters, not 12"},
        RefusalCase{"LabelWithADot", {"-o", "N.IMG", "--label", "A.B"}, 2, "cannot hold '.'"},
        RefusalCase{"SwitchesTheBatchTakes", {"-o", "N.IMG", "--show", "/W05 > NUL"}, 2, "may not hold '>'"},
        RefusalCase{"NoOutput", {}, 2, "--output is required"}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::disk::testing
