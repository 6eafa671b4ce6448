#include "pcsim/video/svga/cards.h"

#include "pcsim/video/svga/ati.h"
#include "pcsim/video/svga/oak.h"
#include "pcsim/video/svga/paradise.h"
#include "pcsim/video/svga/trident.h"
#include "pcsim/video/svga/tseng.h"
#include "pcsim/video/svga/vesa.h"

namespace pcsim::video::svga {

std::unique_ptr<Card> makeSvgaCard(const showpic::display::Adapter& adapter) {
  using Model = showpic::display::CardModel;
  switch (adapter.model) {
    case Model::Paradise: return std::make_unique<ParadiseCard>();
    case Model::Ati: return std::make_unique<AtiCard>();
    case Model::Trident: return std::make_unique<TridentCard>();
    case Model::Tseng: return std::make_unique<TsengCard>();
    case Model::Oak: return std::make_unique<OakCard>();
    case Model::Vesa: return std::make_unique<VesaCard>(adapter.name, adapter.vesa);
    default: return nullptr;
  }
}

}  // namespace pcsim::video::svga
