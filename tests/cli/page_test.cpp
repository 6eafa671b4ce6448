// `showpic page` as a user runs it: the folder it writes, the PC each
// picture is made for, and every refusal leaving nothing behind. (What the
// pages do in a browser is tested in tests/page.)
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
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

// A picture whose viewer never gets to wait for a key: its entry jump
// leads to a jump to itself.
std::vector<uint8_t> loopingPicture() {
  std::vector<uint8_t> file = picture(320, 200, 8);
  constexpr size_t Image = 64;  // the executable header's size
  const size_t target = Image + 3 + (file[Image + 1] | file[Image + 2] << 8);
  file[target] = 0xEB;
  file[target + 1] = 0xFE;
  return file;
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
  EXPECT_EQ(filesUnder(s.path("site")),
            (std::vector<std::string>{"SUNSET.EXE", "SUNSET.png", "assets/dosbox-x.js", "assets/manifest.txt",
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
                                      "assets/dosbox-x.js", "assets/manifest.txt", "assets/page.css", "assets/page.js",
                                      "index.html"}));
  std::string index = text(s.read("site/index.html"));
  EXPECT_TRUE(contains(index, "<title>Mine &amp; yours</title>")) << index;
  EXPECT_TRUE(contains(index, "href=\"./ONE.html\"")) << index;
  EXPECT_TRUE(contains(index, "src=\"./TWO.png\"")) << index;
  EXPECT_TRUE(contains(index, "640 × 200, 2 colours")) << index;
  EXPECT_TRUE(contains(index, "class=\"pixelated\" src=\"./ONE.png\"")) << "320 columns, shown larger";
  EXPECT_TRUE(contains(index, "class=\"smooth\" src=\"./TWO.png\"")) << "640 columns, shown smaller";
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

const std::vector<std::string> OnePicturesFiles{
    "P.EXE", "P.png", "assets/dosbox-x.js", "assets/manifest.txt", "assets/page.css", "assets/page.js", "index.html"};

// Every way to name the folder, onto nothing, an empty folder or an
// earlier page: the page is written there, and nothing is left beside it
// or in it.
struct Destination {
  const char* name;
  std::string output;
  std::vector<std::string> options;
  std::string folder;  // the folder that must hold the page
  enum { Nothing, EmptyFolder, EarlierPage } before = Nothing;
  friend void PrintTo(const Destination& c, std::ostream* out) { *out << c.name; }
};

class PageDestination : public Page, public ::testing::WithParamInterface<Destination> {};

TEST_P(PageDestination, HoldsThePageAndNothingElse) {
  const Destination& c = GetParam();
  Scratch s;
  s.write("P.EXE", picture(320, 200, 8));
  s.write("OLD.EXE", picture(640, 200, 1));
  if (c.before == Destination::EmptyFolder) fs::create_directories(s.path(c.folder));
  if (c.before == Destination::EarlierPage) {
    ASSERT_EQ(s.showpic({"page", "OLD.EXE", "-o", c.folder}).exitCode, 0);
  }
  std::vector<std::string> args{"page", "P.EXE", "-o", c.output};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = s.showpic(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(filesUnder(s.path(c.folder)), OnePicturesFiles);
  const std::string top = fs::path(c.folder).begin()->string();
  EXPECT_EQ(s.files(), (std::vector<std::string>{"OLD.EXE", "P.EXE", top})) << "nothing beside it";
  EXPECT_TRUE(contains(r.out, (fs::path(c.folder) / "index.html").string())) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PageDestination,
    ::testing::Values(Destination{"Plain", "site", {}, "site"}, Destination{"TrailingSlash", "site/", {}, "site"},
                      Destination{"DotSlash", "./site/", {}, "site"}, Destination{"TwoSlashes", "site//", {}, "site"},
                      Destination{"AnEmptyFolder", "empty/", {}, "empty", Destination::EmptyFolder},
                      Destination{"ForceOntoAnEmptyFolder", "empty", {"--force"}, "empty", Destination::EmptyFolder},
                      Destination{"ForceOntoAPage", "site/", {"--force"}, "site", Destination::EarlierPage},
                      Destination{"ForceOntoAPageNamedPlainly", "site", {"--force"}, "site", Destination::EarlierPage},
                      Destination{"MkdirMakesItsFolders", "deep/er/site/", {"--mkdir"}, "deep/er/site"},
                      Destination{"MkdirWhereTheyAre", "site/", {"--mkdir"}, "site"}),
    test_cases::ByName());

// --force takes only a folder whose every entry an earlier page wrote: a
// user's own files in it are listed and the folder is left as it was.
TEST_F(Page, ForceRefusesAPageFolderHoldingOtherFilesAndListsThem) {
  Scratch s;
  s.write("P.EXE", picture(320, 200, 8));
  ASSERT_EQ(s.showpic({"page", "P.EXE", "-o", "site"}).exitCode, 0);
  s.write("site/notes.txt", {'n'});
  s.write("site/assets/mine.js", {'m'});
  fs::create_directories(s.path("site/drafts"));
  const std::vector<std::string> before = filesUnder(s.path("site"));
  RunResult r = s.showpic({"page", "P.EXE", "-o", "site", "--force"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "site holds 3 entries that showpic page did not write, which replacing it would lose: "))
      << r.err;
  for (const char* entry : {"notes.txt", "assets/mine.js", "drafts/"}) EXPECT_TRUE(contains(r.err, entry)) << entry;
  EXPECT_EQ(filesUnder(s.path("site")), before);
  EXPECT_TRUE(fs::is_directory(s.path("site/drafts")));
  EXPECT_EQ(s.files(), (std::vector<std::string>{"P.EXE", "site"}));
}

// What a page killed while it wrote left beside the folder (SIGKILL, a
// power cut) goes with the next page written there, once its writer is
// gone and it has not changed for a minute.
TEST_F(Page, RemovesTheFolderAKilledPageLeft) {
  Scratch s;
  s.write("P.EXE", picture(320, 200, 8));
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string left = ".site.showpic-" + std::to_string(gone) + "-0.tmp";
  fs::create_directories(s.path(left + "/assets"));
  s.write(left + "/assets/page.js", {'p'});
  fs::last_write_time(s.path(left), fs::file_time_type::clock::now() - std::chrono::minutes(2));
  ASSERT_EQ(s.showpic({"page", "P.EXE", "-o", "site"}).exitCode, 0);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"P.EXE", "site"}));
}

// The program is stored under its DOS name with .EXE, whatever the input
// was called: a picture named evil.html must not become a page of the site
// (its creator text may hold script), a DOS device name would open the
// device on the emulated PC, and two inputs of one name would be one file.
struct Stored {
  const char* name;
  std::vector<std::string> inputs;
  std::vector<std::string> programs;  // in the folder and on drive C
  friend void PrintTo(const Stored& c, std::ostream* out) { *out << c.name; }
};

class PageProgramName : public Page, public ::testing::WithParamInterface<Stored> {};

TEST_P(PageProgramName, IsItsUniqueDosName) {
  const Stored& c = GetParam();
  Scratch s;
  for (const std::string& input : c.inputs) {
    fs::create_directories(s.path(input).parent_path());
    s.write(input, picture(320, 200, 8));
  }
  std::vector<std::string> args{"page", "-o", "site"};
  args.insert(args.end(), c.inputs.begin(), c.inputs.end());
  RunResult r = s.showpic(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const bool gallery = c.inputs.size() > 1;
  for (size_t i = 0; i < c.inputs.size(); ++i) {
    const std::string& program = c.programs[i];
    EXPECT_EQ(s.read("site/" + program), s.read(c.inputs[i])) << program;
    const std::string page = gallery ? fs::path(program).stem().string() + ".html" : "index.html";
    EXPECT_EQ(pageData(s, "site/" + page)["dosName"], program);
    if (fs::path(c.inputs[i]).filename() != program) {
      EXPECT_TRUE(contains(r.out, c.inputs[i] + " runs on 386: VGA as " + program)) << r.out;
    }
  }
  for (const std::string& file : filesUnder(s.path("site")))
    EXPECT_TRUE(file == "index.html" || file.starts_with("assets/") || fs::path(file).extension() == ".EXE" ||
                fs::path(file).extension() == ".png" || (gallery && fs::path(file).extension() == ".html"))
        << file;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PageProgramName,
    ::testing::Values(
        Stored{"NeverTheInputsExtension", {"evil.html"}, {"EVIL.EXE"}},
        Stored{"DeviceNameGetsATail", {"nul.exe"}, {"NUL~1.EXE"}},
        Stored{"DevicesInAGallery", {"CON.EXE", "aux", "com1.exe"}, {"CON~1.EXE", "AUX~1.EXE", "COM1~1.EXE"}},
        Stored{"OneNameInTwoFolders", {"dir1/SAME.EXE", "dir2/same.exe"}, {"SAME.EXE", "SAME~1.EXE"}},
        Stored{"IndexInAGallery", {"INDEX.EXE", "B.EXE"}, {"INDEX~1.EXE", "B.EXE"}},
        Stored{"IndexAlone", {"index.exe"}, {"INDEX.EXE"}}),
    test_cases::ByName());

TEST_F(Page, TitleNamesALonePicturesPageToo) {
  Scratch s;
  s.write("P.EXE", picture(320, 200, 8));
  ASSERT_EQ(s.showpic({"page", "P.EXE", "-o", "site", "--title", "My <sunset>"}).exitCode, 0);
  std::string html = text(s.read("site/index.html"));
  EXPECT_TRUE(contains(html, "<title>My &lt;sunset&gt;</title>")) << html;
  EXPECT_TRUE(contains(html, "<h1>My &lt;sunset&gt;</h1>")) << html;
  EXPECT_EQ(pageData(s, "site/index.html")["title"], "My <sunset>");
}

// A file name from a system that does not write UTF-8 (Latin-1 "é" is
// E9h) and a title given so: shown with U+FFFD, never a failure; control
// bytes in a name reach the terminal escaped.
TEST_F(Page, NamesThatAreNotUtf8AreShownWithReplacementCharacters) {
  Scratch s;
  s.write("caf\xE9.EXE", picture(320, 200, 8));
  s.write("B.EXE", picture(320, 200, 8));
  RunResult r = s.showpic({"page", "caf\xE9.EXE", "B.EXE", "-o", "site", "--title", "Bl\xFF"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(text(s.read("site/index.html")), "<title>Bl\uFFFD</title>"));
  EXPECT_TRUE(contains(text(s.read("site/index.html")), ">caf\uFFFD<"));
  EXPECT_EQ(pageData(s, "site/CAF_.html")["title"], "caf\uFFFD");
  EXPECT_TRUE(contains(r.out, "caf\uFFFD.EXE runs on")) << r.out;

  s.write("x\x1B]0;owned\x07.EXE", picture(320, 200, 8));
  r = s.showpic({"page", "x\x1B]0;owned\x07.EXE", "-o", "site2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "x\\x1B]0;owned\\x07.EXE runs on")) << r.out;
}

// DOS loads only the bytes the executable header counts: what follows
// (200 MB of junk made a page of 267 MB) is left out, with a word.
TEST_F(Page, BytesBehindTheProgramAreLeftOutWithAWord) {
  Scratch s;
  const std::vector<uint8_t> program = picture(320, 200, 8);
  std::vector<uint8_t> file = program;
  file.resize(program.size() + 3'000'000, 0x55);
  s.write("P.EXE", file);
  RunResult r = s.showpic({"page", "P.EXE", "-o", "site"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(
      contains(r.err, "P.EXE: the 3000000 bytes behind its program are not loaded by DOS; the page leaves them out"))
      << r.err;
  EXPECT_EQ(s.read("site/P.EXE"), program);
  EXPECT_LT(fs::file_size(s.path("site/index.html")), program.size() * 2 + 100'000);
}

// A write that fails (a full disk; here a file size limit) names the file
// as it would be in the folder, not the temporary folder, and leaves
// nothing behind.
TEST_F(Page, AFailedWriteNamesTheFolderAndLeavesNothing) {
  Scratch s;
  s.write("P.EXE", picture(320, 200, 8));
  rlimit normal{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
  rlimit small = normal;
  small.rlim_cur = 1 << 20;  // the emulator is some megabytes
  // Ignored, the limit makes write() fail with EFBIG instead of a signal.
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Scratch::Started run = s.start({"page", "P.EXE", "-o", "site"});
  ::setrlimit(RLIMIT_FSIZE, &normal);
  ::signal(SIGXFSZ, previous);
  RunResult r = s.wait(run);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "cannot write site/assets/dosbox-x.js: File too large")) << r.err;
  EXPECT_EQ(s.files(), std::vector<std::string>{"P.EXE"});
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
  s.write("LOOP.EXE", loopingPicture());
  fs::create_directories(s.path("mine"));
  s.write("mine/letter.txt", {'h', 'i'});
  fs::create_directory_symlink("mine", s.path("link"));
  std::vector<std::string> before = filesUnder(s.dir());
  const std::vector<std::string> entriesBefore = s.files();

  std::vector<std::string> args{"page"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  RunResult r = s.showpic(args);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  EXPECT_EQ(filesUnder(s.dir()), before) << "nothing written, nothing removed";
  EXPECT_EQ(s.files(), entriesBefore) << "no folder made";
  for (const auto& entry : fs::directory_iterator(s.dir()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PageRefusal,
    ::testing::Values(
        Refusal{"NotAPicture", {"NOTAPIC.EXE", "-o", "site"}, 1, "NOTAPIC.EXE: "},
        Refusal{"MissingInput", {"GONE.EXE", "-o", "site"}, 1, "GONE.EXE"},
        Refusal{"OneBadAmongGood", {"P.EXE", "NOTAPIC.EXE", "-o", "site"}, 1, "NOTAPIC.EXE: "},
        Refusal{"FolderOfOtherFiles",
                {"P.EXE", "-o", "mine/", "--force"},
                1,
                "mine holds 1 entry that showpic page did not write, which replacing it would lose: letter.txt"},
        Refusal{"FolderInAMissingFolder", {"P.EXE", "-o", "no/such/site/"}, 1, "no/such does not exist (--mkdir"},
        Refusal{"FolderInAFile", {"P.EXE", "-o", "P.EXE/site", "--mkdir"}, 1, "P.EXE is not a folder"},
        Refusal{"NoFolderOfItsOwn", {"P.EXE", "-o", "./"}, 1, "-o ./ names no folder of its own"},
        Refusal{"LoopingEntry", {"LOOP.EXE", "-o", "site"}, 1, "LOOP.EXE: the program does not wait for a key within"},
        Refusal{"OutputIsAFile", {"P.EXE", "-o", "P.EXE"}, 1, "is not a folder"},
        Refusal{"OutputIsALinkToAFolder", {"P.EXE", "-o", "link/", "--force"}, 1, "link is a symbolic link: name the"},
        Refusal{"UnknownMachine", {"P.EXE", "-o", "site", "--machine", "amiga"}, 2, "--machine"},
        Refusal{"MachineThatCannotShowIt",
                {"P.EXE", "-o", "site", "--machine", "xt-cga"},
                1,
                "does not show on IBM PC/XT: 8088, CGA"},
        Refusal{"NoOutput", {"P.EXE"}, 2, "--output"},
        Refusal{"MkdirForABadPicture", {"NOTAPIC.EXE", "-o", "new/site/", "--mkdir"}, 1, "NOTAPIC.EXE: "}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::cli::testing
