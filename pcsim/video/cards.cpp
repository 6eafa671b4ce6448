#include "pcsim/video/card.h"
#include "pcsim/video/cga.h"
#include "pcsim/video/ega.h"
#include "pcsim/video/hercules.h"
#include "pcsim/video/mda.h"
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
  return nullptr;
}

std::vector<std::string> cardNames() { return {"vga", "ega", "cga", "hercules", "mda", "none"}; }

}  // namespace pcsim
