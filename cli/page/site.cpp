/*
 * Turns the prepared pictures into the list of files for the folder, all in memory and without
 * touching the disk. siteFiles first fixes every picture's page and PNG name, then builds one set
 * of template values per picture, from which it fills that picture's page and, in a gallery, its
 * entry in the index. The helpers supply those values: the facts line, the emulator's version and
 * the JSON that the page's script reads. Escaping happens here, because the templates take values
 * as they are.
 */
#include "cli/page/site.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "cli/page/text.h"
#include "display/adapters.h"
#include "display/screen.h"
#include "files/file_error.h"

namespace showpic::cli::page {

namespace {

using Json = nlohmann::ordered_json;

// The viewer's switches, offered on the page to try.
struct Switch {
  const char* text;
  const char* meaning;
};
constexpr Switch Switches[] = {
    {"/W05", "hold 5 seconds instead of waiting for a key"},
    {"/KEY", "let a key cut a /W hold short"},
    {"/FAD", "fade in and out (VGA and Super VGA)"},
    {"/DIS", "stay in graphics mode at the end"},
    {"/VER", "print the version"},
    {"?", "print the help"},
    {"/CGA", "use the CGA, do not probe"},
    {"/HER", "use the Hercules card"},
    {"/EGA", "use the EGA"},
    {"/VGA", "use the VGA"},
    {"/VSA", "use VESA for 640x480 in 256 colours"},
    {"/TNG", "use the Tseng ET4000"},
    {"/PAR", "use the Paradise chip"},
};

std::string stemOf(const std::string& fileName) { return std::filesystem::path(fileName).stem().string(); }

// Previews of 640 and 720 columns are shown at about half their size in
// the gallery: scaled down without smoothing, a dithered picture turns to
// blocky noise.
constexpr int LargestPixelatedThumbnail = 400;

// "640 × 200, 2 colours · made for IBM PC/XT: 8088, CGA · shown whole by
// cga; by vga, ega, ... (in the top 200 lines, squashed); by hercules (in
// the top-left 640x200, squashed)": the cards a reader could own (not the
// simulated PC's test variants), those that show it alike together.
std::string factsOf(const PagePicture& p) {
  const format::PictureHeader& h = p.header;
  struct Group {
    std::string how, cards;
    bool whole;
  };
  // A vector searched in order, not a map, so that the groups follow the order in which
  // display::adapters() first yields each way of showing.
  std::vector<Group> groups;
  for (const display::Adapter& adapter : display::adapters()) {
    const std::optional<display::PictureOnScreen> shown = display::pictureOnScreen(adapter, h);
    if (!shown || display::isTestVariant(adapter)) continue;
    const std::string how = display::describeShowing(*shown);
    // Cards belong together when their description is the same text, so the wording of
    // describeShowing decides the grouping.
    auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.how == how; });
    if (same == groups.end())
      groups.push_back({how, std::string(adapter.name), shown->showing == display::Showing::Whole});
    else same->cards += ", " + std::string(adapter.name);
  }
  std::string shown;
  // The text is empty only before the first group, which therefore gets "shown "; the later ones
  // get "; ". No group at all leaves it empty, and the line below then says that no card shows the
  // picture.
  for (const Group& g : groups)
    shown +=
        (shown.empty() ? "shown " : "; ") + (g.whole ? "whole by " + g.cards : "by " + g.cards + " (" + g.how + ")");
  // Colours follow from the depth: 1 bit gives 2, 4 bits give 16, 8 bits give 256. The picture's
  // machine must be set by now, as its label is read without a check.
  return std::to_string(h.width) + " × " + std::to_string(h.height) + ", " + std::to_string(1 << h.bitsPerPixel) +
         " colours · made for " + std::string(p.machine->label) + " · " + (shown.empty() ? "shown by no card" : shown);
}

// Reads the version out of the emulator's own script, so that the page names the one it ships;
// empty when the script has no such key.
std::string emulatorVersion(std::string_view pack) {
  static constexpr std::string_view key = "version:\"";
  size_t at = pack.find(key);
  if (at == std::string_view::npos) return "";
  size_t end = pack.find('"', at + key.size());
  // The key is 9 characters long: in version:"1.2" found at 0, the closing quote is at 12, and the
  // 3 characters from 9 are the version.
  return std::string(pack.substr(at + key.size(), end - at - key.size()));
}

// The size of the mode the picture shows in on each PC that shows it:
// the page keeps the screen's size when the program returns to its text
// mode at the end.
Json screenSizes(const format::PictureHeader& header) {
  Json sizes = Json::object();
  // Keyed by machine and not by card, so PCs with the same card repeat its size. A PC whose card
  // has no mode for the picture gets no entry.
  for (const PageMachine& m : pageMachines())
    if (std::optional<display::ScreenMode> mode = display::screenModeFor(m.adapter, header)) {
      const display::ScreenModeInfo& screen = display::screenModeInfo(*mode);
      sizes[std::string(m.id)] = {{"width", screen.width}, {"height", screen.height}};
    }
  return sizes;
}

// The title must be valid UTF-8: dump() in siteFiles throws on anything else, which is why runPage
// and pagePicture pass titles through validUtf8 first.
Json pageData(const PagePicture& p, const std::string& title) {
  Json switches = Json::array();
  for (const Switch& s : Switches) switches.push_back({{"switch", s.text}, {"meaning", s.meaning}});
  // A view of the program's bytes, not a copy; base64 reads it before this function returns.
  std::string_view program(reinterpret_cast<const char*>(p.program.data()), p.program.size());
  return Json{{"title", title},
              {"dosName", p.dosName},
              {"machine", p.machine->id},
              {"machines", machinesJson()},
              {"screens", screenSizes(p.header)},
              {"switches", switches},
              {"program", base64(program)}};
}

// Held in the same order as the pictures, so that index i means the same picture in both lists.
struct Names {
  std::string page;  // its page: index.html for a lone picture
  std::string png;
};

}  // namespace

std::vector<SiteFile> siteFiles(const std::vector<PagePicture>& pictures, const PageAssets& assets,
                                const std::string& galleryTitle) {
  if (pictures.empty()) throw FileError("a site needs at least one picture");
  const bool gallery = pictures.size() > 1;
  std::vector<Names> names;
  for (const PagePicture& p : pictures) {
    // PHOTO.EXE gives PHOTO.png and, in a gallery, PHOTO.html. Distinct DOS names thus keep these
    // files from overwriting each other.
    const std::string stem = stemOf(p.dosName);
    names.push_back({gallery ? stem + ".html" : "index.html", stem + ".png"});
  }

  const std::string version = emulatorVersion(assets.emulator);
  std::vector<SiteFile> files;
  std::string items;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const PagePicture& p = pictures[i];
    const std::string& title = p.title;
    // One map serves both the picture's page and its gallery entry. filled() ignores values a
    // template does not use but throws for a name that is missing, so a new placeholder in either
    // template needs an entry here. Text goes through htmlEscaped, file names through addressOf
    // and the JSON through scriptSafeJson; "head" and "back" are markup already, with only the
    // titles inside them escaped.
    std::map<std::string, std::string> values{
        {"title", htmlEscaped(title)},
        {"head", filled(assets.headHtml, {{"title", htmlEscaped(title)}})},
        {"back", gallery ? "<p><a href=\"index.html\">" + htmlEscaped(galleryTitle) + "</a></p>\n" : ""},
        {"facts", htmlEscaped(factsOf(p))},
        {"exe", htmlEscaped(p.dosName)},
        {"exe_href", addressOf(p.dosName)},
        {"exe_bytes", std::to_string(p.program.size())},
        {"png_href", addressOf(names[i].png)},
        {"png_width", std::to_string(p.previewWidth)},
        {"png_height", std::to_string(p.previewHeight)},
        {"emulator_version", htmlEscaped(version)},
        {"data", scriptSafeJson(pageData(p, title).dump())},
        {"page_href", addressOf(names[i].page)},
        {"thumb_width", std::to_string(p.previewWidth)},
        {"thumb_height", std::to_string(p.previewHeight)},
        {"thumb_class", p.previewWidth > LargestPixelatedThumbnail ? "smooth" : "pixelated"},
    };
    files.push_back({names[i].page, filled(assets.pictureHtml, values)});
    files.push_back({p.dosName, std::string(p.program.begin(), p.program.end())});
    files.push_back({names[i].png, std::string(p.previewPng.begin(), p.previewPng.end())});
    if (gallery) items += filled(assets.galleryItemHtml, values);
  }
  if (gallery) {
    // Escaped once and used for both the head and the body; the items were escaped when each entry
    // was filled, so they go in unchanged.
    const std::string title = htmlEscaped(galleryTitle);
    files.push_back({"index.html", filled(assets.galleryHtml, {{"head", filled(assets.headHtml, {{"title", title}})},
                                                               {"title", title},
                                                               {"count", std::to_string(pictures.size())},
                                                               {"items", items}})});
  }
  files.push_back({"assets/page.js", std::string(assets.script)});
  files.push_back({"assets/page.css", std::string(assets.style)});
  files.push_back({"assets/dosbox-x.js", std::string(assets.emulator)});
  return files;
}

}  // namespace showpic::cli::page
