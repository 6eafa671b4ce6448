// `showpic page` as a user runs it: the folder it writes, the PC each
// picture is made for, and every refusal leaving nothing behind. (What the
// pages do in a browser is tested in tests/page.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "format/png.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

namespace fs = std::filesystem;
using format::EncodingChoice;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<uint8_t> picture(int width, int height, int bits) {
  return pictureFile(pattern(width, height, bits), bits, EncodingChoice::RunLength, testPalette());
}

// The description page.js reads from a written page.
nlohmann::json pageData(const Scratch& s, const std::string& page) {
  std::string html = text(s.read(page));
  const std::string open = "<script type=\"application/json\" id=\"showpic-picture\">";
  size_t begin = html.find(open);
  if (begin == std::string::npos) return nullptr;
  begin += open.size();
  return nlohmann::json::parse(html.substr(begin, html.find("</script>", begin) - begin));
}

std::vector<std::string> filesUnder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// A showpic built without web/node_modules has no emulator to write.
class Page : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool builtIn = [] {
      Scratch s;
      return !contains(s.showpic({"page", "NONE.EXE", "-o", "site"}).err, "without the emulator");
    }();
    if (!builtIn) GTEST_SKIP() << "this showpic was built without the emulator";
  }
};

TEST_F(Page, WritesOnePicturesPageItsProgramPreviewAndTheEmulator) {
  Scratch s;
  s.write("SUNSET.EXE", picture(320, 200, 8));
  RunResult r = s.showpic({"page", "SUNSET.EXE", "-o", "site"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "SUNSET.EXE runs on 386: VGA")) << r.out;
  EXPECT_EQ(filesUnder(s.path("site")), (std::vector<std::string>{"SUNSET.EXE", "SUNSET.png", "assets/dosbox-x.js",
                                                                  "assets/page.css", "assets/page.js", "index.html"}));
  EXPECT_EQ(s.read("site/SUNSET.EXE"), s.read("SUNSET.EXE"));
  format::DecodedPng preview = format::decodePng(s.read("site/SUNSET.png"));
  EXPECT_EQ(preview.rgb.width, 320);
  EXPECT_EQ(preview.rgb.height, 240) << "the preview has a monitor's 4:3 shape";

  nlohmann::json data = pageData(s, "site/index.html");
  ASSERT_TRUE(data.is_object());
  EXPECT_EQ(data["machine"], "386-vga");
  EXPECT_EQ(data["dosName"], "SUNSET.EXE");
  EXPECT_EQ(data["program"].get<std::string>().size(), (s.read("SUNSET.EXE").size() + 2) / 3 * 4)
      << "the program travels in the page, base64";
  std::string html = text(s.read("site/index.html"));
  EXPECT_TRUE(contains(html, "<img id=\"preview\" src=\"./SUNSET.png\" width=\"320\" height=\"240\"")) << html;
  EXPECT_TRUE(contains(html, "href=\"./SUNSET.EXE\" download")) << html;
  EXPECT_TRUE(contains(html, "320 × 200, 256 colours")) << html;
  EXPECT_FALSE(contains(text(s.read("site/assets/dosbox-x.js")), "wdosbox.wasm")) << "only DOSBox-X is packed";
}

// The PC a page starts on has the card the picture was made for.
struct MadeFor {
  int width, height, bits;
  const char* dosboxMachine;
  friend void PrintTo(const MadeFor& c, std::ostream* out) {
    *out << c.width << "x" << c.height << "x" << c.bits << " on " << c.dosboxMachine;
  }
};

class PageMachine : public Page, public ::testing::WithParamInterface<MadeFor> {};

TEST_P(PageMachine, IsTheOldestPcWhoseCardShowsThePicture) {
  const MadeFor& c = GetParam();
  Scratch s;
  s.write("P.EXE", picture(c.width, c.height, c.bits));
  RunResult r = s.showpic({"page", "P.EXE", "-o", "site"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json data = pageData(s, "site/index.html");
  std::string chosen;
  for (const auto& m : data["machines"])
    if (m["id"] == data["machine"]) chosen = m["dosbox"];
  EXPECT_EQ(chosen, c.dosboxMachine) << data["machine"];
}

INSTANTIATE_TEST_SUITE_P(Targets, PageMachine,
                         ::testing::Values(MadeFor{640, 200, 1, "cga"}, MadeFor{720, 348, 1, "hercules"},
                                           MadeFor{640, 350, 4, "ega"}, MadeFor{640, 480, 4, "vgaonly"},
                                           MadeFor{320, 200, 8, "vgaonly"}, MadeFor{640, 480, 8, "svga_s3"}));

TEST_F(Page, SeveralPicturesMakeAGalleryWithAPageEach) {
  Scratch s;
  s.write("ONE.EXE", picture(320, 200, 8));
  s.write("TWO.EXE", picture(640, 200, 1));
  RunResult r = s.showpic({"page", "ONE.EXE", "TWO.EXE", "-o", "site", "--title", "Mine & yours"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(filesUnder(s.path("site")),
            (std::vector<std::string>{"ONE.EXE", "ONE.html", "ONE.png", "TWO.EXE", "TWO.html", "TWO.png",
                                      "assets/dosbox-x.js", "assets/page.css", "assets/page.js", "index.html"}));
  std::string index = text(s.read("site/index.html"));
  EXPECT_TRUE(contains(index, "<title>Mine &amp; yours</title>")) << index;
  EXPECT_TRUE(contains(index, "href=\"./ONE.html\"")) << index;
  EXPECT_TRUE(contains(index, "src=\"./TWO.png\"")) << index;
  EXPECT_TRUE(contains(index, "640 × 200, 2 colours")) << index;
  EXPECT_TRUE(contains(text(s.read("site/TWO.html")), "<a href=\"index.html\">Mine &amp; yours</a>"));
  EXPECT_EQ(pageData(s, "site/ONE.html")["dosName"], "ONE.EXE");
}

TEST_F(Page, ChosenMachineStartsThePageOnIt) {
  Scratch s;
  s.write("P.EXE", picture(640, 480, 4));
  RunResult r = s.showpic({"page", "P.EXE", "-o", "site", "--machine", "486-tseng"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pageData(s, "site/index.html")["machine"], "486-tseng");
}

TEST_F(Page, ForceReplacesAnEarlierPageFolderWhole) {
  Scratch s;
  s.write("A.EXE", picture(320, 200, 8));
  s.write("B.EXE", picture(320, 200, 8));
  ASSERT_EQ(s.showpic({"page", "A.EXE", "-o", "site"}).exitCode, 0);
  RunResult again = s.showpic({"page", "B.EXE", "-o", "site"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(contains(again.err, "exists (use --force")) << again.err;
  RunResult r = s.showpic({"page", "B.EXE", "-o", "site", "--force"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(s.path("site/A.EXE"))) << "the old folder is gone, not merged";
  EXPECT_TRUE(fs::exists(s.path("site/B.EXE")));
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.EXE", "B.EXE", "site"})) << "no folder left beside it";
}

// Each refusal names the problem and writes no folder.
struct Refusal {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  const char* message;
  friend void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }
};

class PageRefusal : public Page, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PageRefusal, SaysWhyAndLeavesNothing) {
  const Refusal& c = GetParam();
  Scratch s;
  s.write("P.EXE", picture(320, 200, 8));
  s.write("NOTAPIC.EXE", std::vector<uint8_t>(600, 'M'));
  fs::create_directories(s.path("dir1"));
  fs::create_directories(s.path("dir2"));
  s.write("dir1/SAME.EXE", picture(320, 200, 8));
  s.write("dir2/same.exe", picture(320, 200, 8));
  fs::create_directories(s.path("mine"));
  s.write("mine/letter.txt", {'h', 'i'});
  std::vector<std::string> before = filesUnder(s.dir());

  std::vector<std::string> args{"page"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  RunResult r = s.showpic(args);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  EXPECT_EQ(filesUnder(s.dir()), before) << "nothing written, nothing removed";
  for (const auto& entry : fs::directory_iterator(s.dir()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PageRefusal,
    ::testing::Values(
        Refusal{"NotAPicture", {"NOTAPIC.EXE", "-o", "site"}, 1, "NOTAPIC.EXE: "},
        Refusal{"MissingInput", {"GONE.EXE", "-o", "site"}, 1, "GONE.EXE"},
        Refusal{"OneBadAmongGood", {"P.EXE", "NOTAPIC.EXE", "-o", "site"}, 1, "NOTAPIC.EXE: "},
        Refusal{"SameNameTwice", {"dir1/SAME.EXE", "dir2/same.exe", "-o", "site"}, 1, "would both be written as"},
        Refusal{"FolderOfOtherFiles", {"P.EXE", "-o", "mine", "--force"}, 1, "holds files that showpic page did not"},
        Refusal{"OutputIsAFile", {"P.EXE", "-o", "P.EXE"}, 1, "is not a folder"},
        Refusal{"UnknownMachine", {"P.EXE", "-o", "site", "--machine", "amiga"}, 2, "--machine"},
        Refusal{"MachineThatCannotShowIt",
                {"P.EXE", "-o", "site", "--machine", "xt-cga"},
                1,
                "does not show on IBM PC/XT: 8088, CGA"},
        Refusal{"NoOutput", {"P.EXE"}, 2, "--output"}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::cli::testing
