#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "display/adapters.h"
#include "dos/tools/viewer_image.h"
#include "format/compose.h"
#include "format/layout.h"
#include "format/parse.h"
#include "format/png.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

using format::EncodingChoice;
using Json = nlohmann::json;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t expectedDataStart() { return (showpic::viewerImage().size() + 512 + 15) / 16 * 16; }

TEST(Info, DescribesAPictureInText) {
  Scratch s;
  s.write("VGA16.EXE", pictureFile(pattern(640, 480, 4), 4, EncodingChoice::RunLength, testPalette()));
  RunResult r = s.showpic({"info", "VGA16.EXE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_TRUE(
      contains(r.out, "VGA16.EXE: self-displaying picture, 640 x 480, 4 bits a pixel (16 colours, planar), run-length"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "target        vga16")) << r.out;
  EXPECT_TRUE(contains(r.out, "lines         80 bytes (bytesPerLine field 80)")) << r.out;
  EXPECT_TRUE(contains(r.out, "rows          480 of 480 complete\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "creator \"showpic\"")) << r.out;
  EXPECT_TRUE(contains(r.out, "vga 640x480x16, ega 640x350x16 (cut to its top 350 lines)")) << r.out;
  EXPECT_TRUE(contains(r.out, "refused by    cga, hercules")) << r.out;
  EXPECT_TRUE(contains(r.out, "processor     any PC from the 8088 on\n")) << r.out;
}

struct TargetCase {
  std::string name;
  int width, height, bits;
  std::string target;
  friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
};

class InfoJson : public ::testing::TestWithParam<TargetCase> {};

TEST_P(InfoJson, ReportsTheFieldsTheTargetAndTheAdapters) {
  const TargetCase& c = GetParam();
  Scratch s;
  format::IndexedImage image = pattern(c.width, c.height, c.bits);
  s.write("P.EXE", pictureFile(image, c.bits, EncodingChoice::Raw, testPalette()));
  RunResult r = s.showpic({"info", "P.EXE", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Json d = Json::parse(r.out);  // throws on anything but one JSON document
  EXPECT_EQ(d["width"], c.width);
  EXPECT_EQ(d["height"], c.height);
  EXPECT_EQ(d["bitsPerPixel"], c.bits);
  EXPECT_EQ(d["target"], c.target);
  EXPECT_EQ(d["encoding"]["name"], "raw");
  EXPECT_EQ(d["encoding"]["value"], 1);
  EXPECT_EQ(d["dataStart"], expectedDataStart());
  EXPECT_EQ(d["dataFileOffset"], expectedDataStart() + 64);
  EXPECT_EQ(d["viewer"]["end"], showpic::viewerImage().size());
  EXPECT_EQ(d["dataComplete"], true);
  EXPECT_EQ(d["rows"]["complete"], c.height);
  EXPECT_TRUE(d["rows"]["problem"].is_null());
  EXPECT_TRUE(d["warnings"].empty());
  size_t rowBytes = c.bits == 8
                        ? static_cast<size_t>(c.width)
                        : static_cast<size_t>((c.width + 7) / 8) * static_cast<size_t>(c.bits == 1 ? 1 : c.bits);
  EXPECT_EQ(d["dataBytes"], rowBytes * static_cast<size_t>(c.height));
  // Every adapter is listed once; the one-bit ones refuse deeper pictures,
  // the text-only and missing adapters every picture.
  ASSERT_EQ(d["adapters"].size(), display::adapters().size());
  for (const Json& a : d["adapters"]) {
    bool monochrome = a["adapter"] == "cga" || a["adapter"] == "hercules";
    bool noGraphics = a["adapter"] == "mda" || a["adapter"] == "none";
    EXPECT_EQ(a["shows"] == "refused",
              noGraphics || (monochrome && c.bits > 1) || (a["adapter"] == "ega" && c.bits > 4))
        << a.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, InfoJson,
    ::testing::Values(TargetCase{"Vga256", 320, 200, 8, "vga256"}, TargetCase{"Svga256", 640, 480, 8, "svga256"},
                      TargetCase{"Vga16", 640, 480, 4, "vga16"}, TargetCase{"Ega16", 640, 350, 4, "ega16"},
                      TargetCase{"Cga", 640, 200, 1, "cga"}, TargetCase{"Hercules", 720, 348, 1, "hercules"},
                      TargetCase{"CustomSize", 100, 50, 8, "custom"}, TargetCase{"CustomDepth", 640, 480, 2, "custom"}),
    test_cases::ByName());

TEST(Info, ReportsDataThatEndsBeforeTheLastRow) {
  Scratch s;
  // Five and a bit rows missing.
  s.write("SHORT.EXE", cutShort(pictureFile(pattern(64, 40, 8), 8, EncodingChoice::Raw, testPalette()), 64 * 5 + 10));
  RunResult r = s.showpic({"info", "SHORT.EXE", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Json d = Json::parse(r.out);
  EXPECT_EQ(d["dataComplete"], false);
  EXPECT_EQ(d["rows"]["complete"], 34);
  EXPECT_TRUE(contains(d["rows"]["problem"].get<std::string>(), "inside row 34")) << d.dump();

  r = s.showpic({"info", "SHORT.EXE"});
  EXPECT_TRUE(contains(r.out, "rows          34 of 40 complete: picture data ends inside row 34")) << r.out;
}

// Several files: a block of text, or a JSON object, each; one that cannot
// be read is named and the others are still described.
TEST(Info, DescribesEachOfSeveralFiles) {
  Scratch s;
  s.write("A.EXE", pictureFile(pattern(64, 40, 8), 8, EncodingChoice::Raw, testPalette()));
  s.write("B.EXE", pictureFile(pattern(640, 200, 1), 1, EncodingChoice::RunLength, testPalette()));
  RunResult r = s.showpic({"info", "A.EXE", "NONE.EXE", "B.EXE"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(r.out.starts_with("A.EXE: self-displaying picture, 64 x 40")) << r.out;
  EXPECT_TRUE(contains(r.out, "\n\nB.EXE: self-displaying picture, 640 x 200")) << r.out;
  EXPECT_EQ(r.err,
            "showpic info: error: cannot open NONE.EXE: No such file or directory\n"
            "showpic info: error: 1 of 3 files could not be described\n");

  r = s.showpic({"info", "A.EXE", "NONE.EXE", "B.EXE", "--json"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  std::istringstream stream(r.out);
  std::vector<Json> objects;
  for (Json object; stream >> std::ws && !stream.eof(); objects.push_back(object)) stream >> object;
  ASSERT_EQ(objects.size(), 3u) << r.out;
  EXPECT_EQ(objects[0]["width"], 64);
  EXPECT_EQ(objects[1]["file"], "NONE.EXE");
  EXPECT_TRUE(contains(objects[1]["error"].get<std::string>(), "No such file")) << r.out;
  EXPECT_EQ(objects[2]["bitsPerPixel"], 1);
}

// A file from another maker: its viewer has another length and its stored
// data offset is stale. The executable header still says where the data
// starts, and extract works on it too.
TEST(Info, ReadsFilesOfAnotherMakerWithAViewerOfAnotherLength) {
  std::vector<uint8_t> viewer(0x1000, 0x90);
  viewer[0] = 0xE9;  // jump to 0x336
  viewer[1] = 0x33;
  viewer[2] = 0x03;
  format::IndexedImage image = pattern(50, 20, 4);
  format::EncodedPicture e = format::encodePicture(image, 4, EncodingChoice::RunLength);
  std::vector<uint8_t> file = format::compose(viewer, e.header, testPalette(), e.data);
  file[64 + 0x09] = 0x34;  // dataOffset, low byte
  Scratch s;
  s.write("OTHER.EXE", file);
  RunResult r = s.showpic({"info", "OTHER.EXE", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Json d = Json::parse(r.out);
  EXPECT_EQ(d["dataStart"], 0x1200);
  EXPECT_TRUE(d["viewer"]["end"].is_null());
  EXPECT_TRUE(d["viewer"]["minimumProcessor"].is_null()) << "another maker's viewer needs what it needs";
  ASSERT_EQ(d["warnings"].size(), 1u);
  EXPECT_TRUE(contains(d["warnings"][0].get<std::string>(), "dataOffset")) << d.dump();

  r = s.showpic({"extract", "OTHER.EXE", "-o", "other.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(format::decodePng(s.read("other.png")).indices, image);
}

// This build's viewer with its entry jump moved into the middle of its
// code: info warns; the untouched file gets no such warning.
TEST(Info, WarnsWhenTheEntryJumpMissesTheViewersStart) {
  std::vector<uint8_t> file = pictureFile(pattern(32, 8, 8), 8, EncodingChoice::Raw, testPalette());
  const size_t jump = 64 + 1;
  const unsigned target = file[jump] | (file[jump + 1] << 8);
  file[jump] = static_cast<uint8_t>(target + 5);
  Scratch s;
  s.write("MOVED.EXE", file);
  RunResult r = s.showpic({"info", "MOVED.EXE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "warning: the entry jump leads to image offset")) << r.out;
  EXPECT_TRUE(contains(r.out, "middle of its code")) << r.out;
  file[jump] = static_cast<uint8_t>(target);
  s.write("KEPT.EXE", file);
  r = s.showpic({"info", "KEPT.EXE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(contains(r.out, "entry jump")) << r.out;
}

// Only this maker's own viewer, byte for byte, is known to run on every PC
// from the 8088 on: a changed byte of its code makes it another viewer.
TEST(Info, NamesTheProcessorOnlyForItsOwnViewer) {
  std::vector<uint8_t> file = pictureFile(pattern(50, 20, 4), 4, EncodingChoice::Raw, testPalette());
  Scratch s;
  s.write("OWN.EXE", file);
  RunResult r = s.showpic({"info", "OWN.EXE", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Json::parse(r.out)["viewer"]["minimumProcessor"], "8088");
  file[showpic::layout::ExeHeaderBytes + showpic::layout::ViewerCodeOffset + 1] ^= 0xFF;
  s.write("CHANGED.EXE", file);
  r = s.showpic({"info", "CHANGED.EXE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "processor     as its viewer needs (not this maker's viewer)\n")) << r.out;
}

struct ErrorCase {
  std::string name;
  std::vector<std::string> args;
  int exitCode;
  std::string message;  // a part of standard error
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class InfoErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(InfoErrors, FailWithAMessageAndAnExitStatus) {
  const ErrorCase& c = GetParam();
  Scratch s;
  s.write("EMPTY.EXE", {});
  s.write("TEXT.EXE", std::vector<uint8_t>(100, 'x'));
  std::vector<uint8_t> truncated = pictureFile(pattern(16, 16, 8), 8, EncodingChoice::Raw, testPalette());
  truncated.resize(truncated.size() - 1);
  s.write("TRUNC.EXE", truncated);
  std::filesystem::create_directory(s.path("DIR.EXE"));
  RunResult r = s.showpic(c.args);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  // With --json a failure is a JSON object too (usage errors stay text).
  if (c.exitCode != 1) return;
  std::vector<std::string> json = c.args;
  json.push_back("--json");
  r = s.showpic(json);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  const Json error = Json::parse(r.out);
  EXPECT_EQ(error["file"], c.args[1]);
  // The JSON holds the message without the line's lead.
  const std::string lead = "showpic info: error: ";
  const std::string message = c.message.starts_with(lead) ? c.message.substr(lead.size()) : c.message;
  EXPECT_TRUE(contains(error["error"].get<std::string>(), message)) << r.out;
}

// A creator text can hold terminal control sequences (set the window
// title, clear the screen): on a terminal, as in a pipe, they are escaped.
TEST(Info, ShowsControlBytesOfTheCreatorTextEscaped) {
  Scratch s;
  std::vector<uint8_t> file = pictureFile(pattern(16, 16, 8), 8, EncodingChoice::Raw, testPalette());
  format::PictureHeader h = format::parse(file).header;
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\x9b";
  std::fill(h.creatorText.begin(), h.creatorText.end(), 0);
  std::copy(hostile.begin(), hostile.end(), h.creatorText.begin());
  format::writeHeaderFields(std::span(file).subspan(64), h);
  s.write("P.EXE", file);
  RunResult r = s.showpic({"info", "P.EXE"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
  EXPECT_TRUE(contains(r.out, "creator \"\\x1B]0;owned\\x07\\x1B[2J\\x9B\"")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoErrors,
    ::testing::Values(
        ErrorCase{"MissingFile",
                  {"info", "NONE.EXE"},
                  1,
                  "showpic info: error: cannot open NONE.EXE: No such file or directory"},
        ErrorCase{"Directory", {"info", "DIR.EXE"}, 1, "DIR.EXE is a directory"},
        ErrorCase{"EmptyFile", {"info", "EMPTY.EXE"}, 1, "EMPTY.EXE: the file is 0 bytes"},
        ErrorCase{"NotAnExecutable", {"info", "TEXT.EXE"}, 1, "TEXT.EXE: not an MS-DOS executable"},
        ErrorCase{"Truncated", {"info", "TRUNC.EXE"}, 1, "TRUNC.EXE: the file is truncated"},
        ErrorCase{"NoFileGiven", {"info"}, 2, "FILE is required"},
        ErrorCase{"UnknownOption", {"info", "X.EXE", "--colour"}, 2, "--colour"},
        ErrorCase{
            "NoSubcommand", {}, 2, "showpic: error: a command is required (make, info, extract, run, page, disk)"},
        ErrorCase{"UnknownTopOption",
                  {"--verison"},
                  2,
                  "showpic: error: unknown option '--verison' (did you mean '--version'?)"},
        ErrorCase{"UnknownSubcommand",
                  {"paint"},
                  2,
                  "unknown command 'paint'; the commands are make, info, extract, run, page, disk"},
        ErrorCase{"MisspeltSubcommand", {"inof", "X.EXE"}, 2, "unknown command 'inof' (did you mean 'info'?)"}),
    test_cases::ByName());

TEST(Info, HelpAndVersionSucceed) {
  Scratch s;
  RunResult r = s.showpic({"info", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(contains(r.out, "--json")) << r.out;
  r = s.showpic({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(contains(r.out, "info")) << r.out;
  EXPECT_TRUE(contains(r.out, "extract")) << r.out;
  r = s.showpic({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(contains(r.out, "showpic ")) << r.out;
}

}  // namespace
}  // namespace showpic::cli::testing
