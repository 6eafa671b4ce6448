#include "pcsim/video/svga/cards.h"
#include "display/adapters.h"
#include "pcsim/video/card.h"
#include "pcsim/video/cga.h"
#include "pcsim/video/ega.h"
#include "pcsim/video/hercules.h"
#include "pcsim/video/mda.h"
#include "pcsim/video/vga.h"

namespace pcsim {

std::unique_ptr<Card> makeCard(std::string_view name) {
  using namespace video;
  using Model = showpic::display::CardModel;
  const showpic::display::Adapter* adapter = showpic::display::findAdapter(name);
  if (!adapter) return nullptr;
  switch (adapter->model) {
    case Model::Vga: return std::make_unique<VgaCard>();
    case Model::Ega: return std::make_unique<EgaCard>();
    case Model::Cga: return std::make_unique<CgaCard>();
    case Model::Hercules: return std::make_unique<HerculesCard>();
    case Model::Mda: return std::make_unique<MdaCard>();
    case Model::None: return std::make_unique<NoCard>();
    case Model::Paradise:
    case Model::Ati:
    case Model::Trident:
    case Model::Tseng:
    case Model::Oak:
    case Model::Vesa: return svga::makeSvgaCard(*adapter);
  }
  return nullptr;
}

std::vector<std::string> cardNames() { return showpic::display::adapterNames(); }

}  // namespace pcsim
