#include "pcsim/video/svga/cards.h"

#include "pcsim/video/svga/ati.h"
#include "pcsim/video/svga/oak.h"
#include "pcsim/video/svga/paradise.h"
#include "pcsim/video/svga/trident.h"
#include "pcsim/video/svga/tseng.h"
#include "pcsim/video/svga/vesa.h"

namespace pcsim::video::svga {

namespace {
constexpr VesaOptions VesaVariants[] = {
    {.name = "vesa"},
    {.name = "vesa-gran4k", .granularityKb = 4},
    {.name = "vesa-nowinfunc", .windowFunction = false},
    {.name = "vesa-pitch1024", .bytesPerScanLine = 1024},
    {.name = "vesa-no101", .has640x480 = false},
};
}  // namespace

std::unique_ptr<Card> makeSvgaCard(std::string_view name) {
  if (name == "paradise") return std::make_unique<ParadiseCard>();
  if (name == "ati") return std::make_unique<AtiCard>();
  if (name == "trident") return std::make_unique<TridentCard>();
  if (name == "tseng") return std::make_unique<TsengCard>();
  if (name == "oak") return std::make_unique<OakCard>();
  for (const VesaOptions& v : VesaVariants)
    if (name == v.name) return std::make_unique<VesaCard>(v);
  return nullptr;
}

std::vector<std::string> svgaCardNames() {
  std::vector<std::string> names = {"paradise", "ati", "trident", "tseng", "oak"};
  for (const VesaOptions& v : VesaVariants) names.emplace_back(v.name);
  return names;
}

}  // namespace pcsim::video::svga
