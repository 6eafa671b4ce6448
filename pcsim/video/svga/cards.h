// The Super VGA cards by their `showpic run --adapter` names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pcsim/video/card.h"

namespace pcsim::video::svga {

std::unique_ptr<Card> makeSvgaCard(std::string_view name);
std::vector<std::string> svgaCardNames();

}  // namespace pcsim::video::svga
