#include "colour/fade.h"

#include "colour/palette.h"
#include "platform/far_memory.h"
#include "platform/cpu.h"
#include "viewer/state.h"

namespace viewer {
namespace {

constexpr int16_t FadeSteps = 256;
constexpr int16_t FullDarkening = FadeSteps - 1;

// The working palette for the next step: the picture's palette less
// `darkening` on every component, at least 0.
void darkenPalette(int16_t darkening) {
  const uint8_t* source = &picturePalette[0].red;
  uint8_t* target = &viewerState.workingPalette[0].red;
  for (uint16_t i = 0; i < layout::PaletteBytes; ++i) {
    const int16_t value = static_cast<int16_t>(source[i] - darkening);
    target[i] = value < 0 ? 0 : static_cast<uint8_t>(value);
  }
}

// Each step shows the working palette, then prepares the next: after step
// s (1..255) the darkening is 255 - s fading in and s fading out. The last
// step is followed by no preparation.
// The entries of the picture's depth; a depth outside the format (above 8,
// 0 or below) fades the whole palette rather than reading past it.
uint16_t fadedEntries() {
  const int16_t bitsPerPixel = pictureHeader.bitsPerPixel;
  return bitsPerPixel > 0 && bitsPerPixel < layout::BytePerPixelBits ? static_cast<uint16_t>(1u << bitsPerPixel)
                                                                     : layout::PaletteEntries;
}

void fade(bool in) {
  const uint16_t entries = fadedEntries();
  for (int16_t step = 1;; ++step) {
    writeDacEntries(viewerState.workingPalette, entries);
    if (step == FadeSteps) break;
    darkenPalette(in ? static_cast<int16_t>(FullDarkening - step) : step);
  }
}

}  // namespace

bool fadesApply() {
  const AdapterCode adapter = viewerState.adapter;
  return viewerState.fadeEnabled && adapter != AdapterCga && adapter != AdapterEga && adapter != AdapterHercules &&
         !isOneBit(pictureHeader.bitsPerPixel);
}

// The working palette is still all black, as the mode set loaded it.
void fadeIn() { fade(true); }

void fadeOut() {
  farCopy({nearOffset(viewerState.workingPalette), codeSegment()}, {nearOffset(picturePalette), codeSegment()},
          layout::PaletteBytes);
  fade(false);
}

}  // namespace viewer
