#include "pcsim/video/card.h"
#include "pcsim/video/cga.h"
#include "pcsim/video/ega.h"
#include "pcsim/video/hercules.h"
#include "pcsim/video/mda.h"
#include "pcsim/video/svga/cards.h"
#include "pcsim/video/vga.h"

namespace pcsim {

std::unique_ptr<Card> makeCard(std::string_view name) {
  using namespace video;
  if (name == "vga") return std::make_unique<VgaCard>();
  if (name == "ega") return std::make_unique<EgaCard>();
  if (name == "cga") return std::make_unique<CgaCard>();
  if (name == "hercules") return std::make_unique<HerculesCard>();
  if (name == "mda") return std::make_unique<MdaCard>();
  if (name == "none") return std::make_unique<NoCard>();
  return svga::makeSvgaCard(name);
}

std::vector<std::string> cardNames() {
  std::vector<std::string> names = {"vga", "ega", "cga", "hercules", "mda", "none"};
  for (std::string& n : video::svga::svgaCardNames()) names.push_back(std::move(n));
  return names;
}

}  // namespace pcsim
