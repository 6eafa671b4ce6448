// The Super VGA cards, built for their entries in the adapter table.
#pragma once

#include <memory>

#include "display/adapters.h"
#include "pcsim/video/card.h"

namespace pcsim::video::svga {

// nullptr for an adapter that is not a Super VGA card.
std::unique_ptr<Card> makeSvgaCard(const showpic::display::Adapter& adapter);

}  // namespace pcsim::video::svga
