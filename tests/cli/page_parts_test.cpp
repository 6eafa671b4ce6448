// The parts of `showpic page` that decide what goes into a page: the PC a
// picture is made for, the escaping of names and text that come from the
// user's files, and the files of the folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/page/machines.h"
#include "cli/page/site.h"
#include "cli/page/text.h"
#include "format/picture.h"

namespace showpic::cli::page {
namespace {

using Json = nlohmann::ordered_json;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Sets only the size and the depth; the other fields keep what PictureHeader gives them. The
// fields are 16-bit signed, so sizes must stay at or below 32767.
format::PictureHeader headerOf(int width, int height, int bits) {
  format::PictureHeader h;
  h.width = static_cast<int16_t>(width);
  h.height = static_cast<int16_t>(height);
  h.bitsPerPixel = static_cast<int16_t>(bits);
  return h;
}

// machineFor offers candidates to the callback one by one and returns the first it accepts.
// `asked` records the offers, which shows both their order and that the search stops at a yes.
TEST(MachineFor, TakesTheOldestPcWhoseCardShowsTheWholePicture) {
  std::vector<std::string> asked;
  const PageMachine* m = machineFor(headerOf(640, 200, 1), [&](const PageMachine& pc) {
    asked.emplace_back(pc.id);
    return true;
  });
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(m->id), "xt-cga");
  EXPECT_EQ(asked, std::vector<std::string>{"xt-cga"}) << "no PC is tried after the first that shows it";
}

TEST(MachineFor, PassesOverPcsOnWhichTheViewerDoesNotShowIt) {
  // A viewer that needs a 386 shows nothing on the PC/XT or the AT.
  std::vector<std::string> asked;
  // The callback stands in for running the viewer: it turns down xt-cga for its processor, and the
  // next PC offered is 386-cga. PCs with other cards are not offered in between.
  const PageMachine* m = machineFor(headerOf(640, 200, 1), [&](const PageMachine& pc) {
    asked.emplace_back(pc.id);
    return pc.cpu == pcsim::CpuModel::I386;
  });
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(m->id), "386-cga");
  EXPECT_EQ(asked, (std::vector<std::string>{"xt-cga", "386-cga"})) << "only the PCs whose card shows it whole";
}

// The callback accepts every PC here, so the card alone decides.
TEST(MachineFor, NeverPicksACardThatShowsOnlyPartOfThePicture) {
  // 640x480 in 256 colours: a plain VGA shows its top-left 320x200.
  const PageMachine* m = machineFor(headerOf(640, 480, 8), [](const PageMachine&) { return true; });
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(m->adapter), "vesa");
  // When the callback turns down every candidate the result is null, not a best guess, so callers
  // must check it.
  EXPECT_EQ(machineFor(headerOf(640, 480, 8), [](const PageMachine&) { return false; }), nullptr);
}

// A picture smaller than every screen is shown whole in a corner: the
// oldest card that shows all of it takes it (an EGA for 16 colours).
TEST(MachineFor, TakesACardThatShowsThePictureInACorner) {
  // Gives "none" for a null result, so that a missing PC fails as a wrong name instead of crashing
  // the test.
  const auto adapterFor = [](int width, int height, int bits) {
    const PageMachine* m = machineFor(headerOf(width, height, bits), [](const PageMachine&) { return true; });
    return m ? std::string(m->adapter) : std::string("none");
  };
  // The depth matters as much as the size: 100x50 in 8 bits needs a VGA though it is tiny, and
  // 320x200 in 4 bits is content with an EGA. 640x400 in 8 bits is beyond the 320x200 a plain VGA
  // shows in 256 colours, so it takes the vesa card.
  EXPECT_EQ(adapterFor(100, 50, 8), "vga");
  EXPECT_EQ(adapterFor(320, 200, 4), "ega");
  EXPECT_EQ(adapterFor(640, 400, 8), "vesa");
}

TEST(PageMachines, EachHasAUniqueIdAndAKnownDosboxMachine) {
  // DOSBox-X takes an unknown machine or CPU type silently for its default.
  const std::vector<std::string> dosboxMachines{"cga",     "hercules",    "ega",          "vgaonly",
                                                "svga_s3", "svga_et4000", "svga_paradise"};
  const std::vector<std::string> cpus{"8086", "286", "386", "486"};
  std::vector<std::string> ids;
  for (const PageMachine& m : pageMachines()) {
    // Addresses are compared, not contents: the lookup must return the very entry of the table. Of
    // two entries with one id, at least one would fail here.
    EXPECT_EQ(findPageMachine(m.id), &m);
    EXPECT_NE(std::find(dosboxMachines.begin(), dosboxMachines.end(), m.dosboxMachine), dosboxMachines.end()) << m.id;
    EXPECT_NE(std::find(cpus.begin(), cpus.end(), m.dosboxCpu), cpus.end()) << m.id;
    ids.emplace_back(m.id);
  }
  // adjacent_find sees only neighbours, so equal ids must first be sorted together.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(findPageMachine("amiga"), nullptr);
}

TEST(PageText, EscapesHtmlAndAddresses) {
  EXPECT_EQ(htmlEscaped("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
  // Unescaped, '#' would start a fragment and '?' a query, and the link would ask for a file named
  // "MY PIC".
  EXPECT_EQ(addressOf("MY PIC#1?.EXE"), "./MY%20PIC%231%3F.EXE");
  // Without the leading "./" and the escaped colon a browser could take the name for a javascript:
  // address and run it.
  EXPECT_EQ(addressOf("javascript:x.EXE"), "./javascript%3Ax.EXE");
  EXPECT_EQ(addressOf("\xC3\xA9t\xC3\xA9.png"), "./%C3%A9t%C3%A9.png");
  EXPECT_EQ(scriptSafeJson(R"({"t":"</script><!--"})"), R"({"t":"\u003c/script>\u003c!--"})");
}

TEST(PageText, ValidUtf8ReplacesWhatIsNot) {
  EXPECT_EQ(validUtf8("caf\xC3\xA9 \xE6\x97\xA5"), "caf\xC3\xA9 \xE6\x97\xA5") << "UTF-8 stays";
  EXPECT_EQ(validUtf8("caf\xE9"), "caf\uFFFD") << "Latin-1";
  // FF and FE can start no sequence, so each gets a mark of its own; the cut sequence E6 97 below
  // gets one mark for its two bytes.
  EXPECT_EQ(validUtf8("\xFF\xFE!"), "\uFFFD\uFFFD!");
  EXPECT_EQ(validUtf8("\xE6\x97"), "\uFFFD") << "a sequence cut short";
}

// The lengths cover both paddings and none. The last vector has its length given because it holds
// a zero byte: FF 00 80 splits into the six-bit values 63, 48, 2 and 0, which are "/wCA". Bytes
// above 7F would go wrong if they were taken as negative chars.
TEST(PageText, Base64) {
  const std::vector<std::pair<std::string, std::string>> vectors{{"", ""},
                                                                 {"f", "Zg=="},
                                                                 {"fo", "Zm8="},
                                                                 {"foo", "Zm9v"},
                                                                 {"foob", "Zm9vYg=="},
                                                                 {"foobar", "Zm9vYmFy"},
                                                                 {std::string("\xFF\x00\x80", 3), "/wCA"}};
  for (const auto& [bytes, text] : vectors) EXPECT_EQ(base64(bytes), text);
}

// The value of b looks like a placeholder and must come out as it is; otherwise text from a user's
// file could pull in other values. An unknown name throws, and so does an unclosed one, even
// though "open" has a value.
TEST(PageText, FillsEveryPlaceholderOrRefuses) {
  EXPECT_EQ(filled("<{{a}}|{{b}}{{a}}>", {{"a", "1"}, {"b", "{{a}}"}}), "<1|{{a}}1>") << "values are not read again";
  EXPECT_THROW(filled("{{missing}}", {}), std::logic_error);
  EXPECT_THROW(filled("{{open", {{"open", ""}}), std::logic_error);
}

// Templates just large enough to put values into the places that need different escaping: text, an
// href and a script. They are so short that a test can compare a whole page.
PageAssets testAssets() {
  PageAssets a;
  a.headHtml = "<title>{{title}}</title>";
  a.pictureHtml =
      "{{head}}{{back}}<a href=\"{{exe_href}}\">{{exe}}</a><img src=\"{{png_href}}\">"
      "<script>{{data}}</script>{{facts}}";
  a.galleryHtml = "{{head}}<h1>{{title}}</h1>{{items}}";
  a.galleryItemHtml = "<a href=\"{{page_href}}\">{{title}}</a>";
  a.script = "script";
  a.style = "style";
  a.emulator = "window.showpicEmulator={version:\"8.4.2\"}";
  return a;
}

// A 640x200 picture in two colours on a PC whose card shows it whole. The program and the preview
// are a few placeholder bytes, as the tests here look at names and page text and not at these
// contents.
PagePicture pictureNamed(const std::string& dosName, const std::string& title = "Title") {
  PagePicture p;
  p.title = title;
  p.dosName = dosName;
  p.program = {'M', 'Z'};
  p.header = headerOf(640, 200, 1);
  p.machine = findPageMachine("386-cga");
  p.previewPng = {1, 2, 3};
  return p;
}

// The result points into `files`, so the vector must outlive it; a test therefore keeps the vector
// in a variable of its own. Null means that no file has this path.
const SiteFile* fileNamed(const std::vector<SiteFile>& files, const std::string& path) {
  for (const SiteFile& f : files)
    if (f.path == path) return &f;
  return nullptr;
}

TEST(SiteFiles, AHostileNameStaysTextInThePage) {
  std::vector<SiteFile> files =
      siteFiles({pictureNamed("IMG.EXE", "<img src=x onerror=alert(1)>\"")}, testAssets(), "Pictures");
  const SiteFile* page = fileNamed(files, "index.html");
  ASSERT_NE(page, nullptr);
  // The template's own image tag has a quote after "src=", so this text can come only from the
  // title.
  EXPECT_FALSE(contains(page->bytes, "<img src=x")) << page->bytes;
  EXPECT_TRUE(contains(page->bytes, "<title>&lt;img src=x onerror=alert(1)&gt;&quot;</title>")) << page->bytes;
  EXPECT_TRUE(contains(page->bytes, "href=\"./IMG.EXE\"")) << page->bytes;
}

TEST(SiteFiles, ATitleCannotEndThePagesScript) {
  std::vector<SiteFile> files = siteFiles({pictureNamed("P.EXE", "</script><b>")}, testAssets(), "Pictures");
  const SiteFile* page = fileNamed(files, "index.html");
  ASSERT_NE(page, nullptr);
  size_t script = page->bytes.find("<script>");
  // The template has one script element, so the first end tag after its start must also be the
  // last in the page. A title copied raw into the data would put an earlier one between them.
  EXPECT_EQ(page->bytes.find("</script>", script), page->bytes.rfind("</script>")) << page->bytes;
}

TEST(SiteFiles, FactsSayHowEachRealCardShowsThePicture) {
  const std::vector<SiteFile> files = siteFiles({pictureNamed("P.EXE")}, testAssets(), "Pictures");
  const std::string& page = fileNamed(files, "index.html")->bytes;
  // Cards with the same outcome share one phrase: eight of them show the picture in their top 200
  // lines, cga shows it whole and hercules in its top-left corner.
  EXPECT_TRUE(contains(page,
                       "640 × 200, 2 colours · made for 386: CGA · shown by vga, ega, paradise, ati, trident, tseng, "
                       "oak, vesa (in the top 200 lines, squashed); whole by cga; by hercules (in the top-left "
                       "640x200, squashed)"))
      << page;
  EXPECT_FALSE(contains(page, "vesa-")) << "the simulated PC's test variants are no cards to name";
}

// With two pictures index.html becomes the gallery and each picture gets a page named after its
// program, while the assets are there once for all pages.
TEST(SiteFiles, AGalleryHasAPageForEachPictureAndSharedAssets) {
  std::vector<SiteFile> files =
      siteFiles({pictureNamed("A.EXE", "a"), pictureNamed("B.EXE", "b")}, testAssets(), "<Mine>");
  std::vector<std::string> paths;
  for (const SiteFile& f : files) paths.push_back(f.path);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"A.EXE", "A.html", "A.png", "B.EXE", "B.html", "B.png",
                                             "assets/dosbox-x.js", "assets/page.css", "assets/page.js", "index.html"}));
  // Compared whole, so the items must follow the order of the pictures with nothing between them,
  // and the gallery's title must be escaped in both places.
  EXPECT_EQ(fileNamed(files, "index.html")->bytes,
            "<title>&lt;Mine&gt;</title><h1>&lt;Mine&gt;</h1><a href=\"./A.html\">a</a><a href=\"./B.html\">b</a>");
}

TEST(SiteFiles, RefusesNoPictures) { EXPECT_THROW(siteFiles({}, testAssets(), "P"), FileError); }

}  // namespace
}  // namespace showpic::cli::page
