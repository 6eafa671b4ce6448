// The files every page is made of, built into showpic: the page's HTML
// templates, script and style from web/page/, and DOSBox-X packed from the
// npm package pinned in web/package.json (web/pack-emulator.js). A
// showpic built without web/node_modules has no emulator and says so.
#pragma once

#include <string_view>

namespace showpic::cli::page {

struct PageAssets {
  std::string_view headHtml;  // the <head> every page starts with
  std::string_view pictureHtml;
  std::string_view galleryHtml;
  std::string_view galleryItemHtml;
  std::string_view script;
  std::string_view style;
  std::string_view emulator;  // assets/dosbox-x.js; empty when not built in
};

const PageAssets& pageAssets();

}  // namespace showpic::cli::page
