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
  using showpic::display::Family;
  const showpic::display::Adapter* adapter = showpic::display::findAdapter(name);
  if (!adapter) return nullptr;
  switch (adapter->family) {
    case Family::Vga: return std::make_unique<VgaCard>();
    case Family::Ega: return std::make_unique<EgaCard>();
    case Family::Cga: return std::make_unique<CgaCard>();
    case Family::Hercules: return std::make_unique<HerculesCard>();
    case Family::Monochrome: return std::make_unique<MdaCard>();
    case Family::None: return std::make_unique<NoCard>();
    case Family::SuperVga: return svga::makeSvgaCard(*adapter);
  }
  return nullptr;
}

std::vector<std::string> cardNames() { return showpic::display::adapterNames(); }

}  // namespace pcsim
