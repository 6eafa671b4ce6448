#include "picture/header.h"

namespace viewer {
namespace {

struct [[gnu::packed]] CreatorTextField {
  char text[layout::CreatorTextBytes];
};

constexpr CreatorTextField creatorTextField() {
  CreatorTextField field{};
  for (unsigned i = 0; layout::CreatorText[i] != '\0'; ++i) field.text[i] = layout::CreatorText[i];
  return field;
}

}  // namespace

// The creator text as the image is shipped; the linker script puts it into
// the header.
[[gnu::section(".picture.creator"), gnu::used, gnu::aligned(1)]] constexpr CreatorTextField CreatorText = creatorTextField();

void computeDataStart() {
  pictureHeader.dataOffset =
      static_cast<uint16_t>(layout::dataStartFor(static_cast<unsigned>(reinterpret_cast<uintptr_t>(viewerEnd))));
}

}  // namespace viewer
