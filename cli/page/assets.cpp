#include "cli/page/assets.h"

#define SHOWPIC_ASSET(name) extern "C" const char showpic_asset_##name##_begin[], showpic_asset_##name##_end[];
SHOWPIC_ASSET(head_html)
SHOWPIC_ASSET(picture_html)
SHOWPIC_ASSET(gallery_html)
SHOWPIC_ASSET(gallery_item_html)
SHOWPIC_ASSET(page_js)
SHOWPIC_ASSET(page_css)
SHOWPIC_ASSET(emulator)
#undef SHOWPIC_ASSET

namespace showpic::cli::page {

namespace {

std::string_view between(const char* begin, const char* end) { return {begin, static_cast<size_t>(end - begin)}; }

}  // namespace

#define SHOWPIC_ASSET_TEXT(name) between(showpic_asset_##name##_begin, showpic_asset_##name##_end)

const PageAssets& pageAssets() {
  static const PageAssets assets{
      SHOWPIC_ASSET_TEXT(head_html),         SHOWPIC_ASSET_TEXT(picture_html), SHOWPIC_ASSET_TEXT(gallery_html),
      SHOWPIC_ASSET_TEXT(gallery_item_html), SHOWPIC_ASSET_TEXT(page_js),      SHOWPIC_ASSET_TEXT(page_css),
      SHOWPIC_ASSET_TEXT(emulator),
  };
  return assets;
}

}  // namespace showpic::cli::page
