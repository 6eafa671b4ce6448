#include "pcsim/video/svga/cards.h"

#include "pcsim/video/svga/ati.h"
#include "pcsim/video/svga/oak.h"
#include "pcsim/video/svga/paradise.h"
#include "pcsim/video/svga/trident.h"
#include "pcsim/video/svga/tseng.h"
#include "pcsim/video/svga/vesa.h"

namespace pcsim::video::svga {

std::unique_ptr<Card> makeSvgaCard(const showpic::display::Adapter& adapter) {
  using Chip = showpic::display::SuperVgaChip;
  switch (adapter.chip) {
    case Chip::Paradise: return std::make_unique<ParadiseCard>();
    case Chip::Ati: return std::make_unique<AtiCard>();
    case Chip::Trident: return std::make_unique<TridentCard>();
    case Chip::Tseng: return std::make_unique<TsengCard>();
    case Chip::Oak: return std::make_unique<OakCard>();
    case Chip::Vesa: return std::make_unique<VesaCard>(adapter.name, adapter.vesa);
    case Chip::None: break;
  }
  return nullptr;
}

}  // namespace pcsim::video::svga
