// Generated pictures for the end-to-end tests: patterns in which a row in
// the wrong interleaved bank, planes swapped or a byte out of place show,
// and palettes whose colours every adapter tells apart.
#pragma once

#include "format/picture.h"

namespace showpic::dosbox {

// Pixel values that differ from row to row and from column to column:
// stripes (runs for run-length data) in the left half, single-pixel detail
// in the right half.
format::IndexedImage testPattern(int width, int height, int bitsPerPixel);

// For 16 colours or fewer: distinct colours of the EGA's 64 (components
// 0x00, 0x55, 0xAA, 0xFF), which the EGA shows unchanged. For 256: colours
// that stay distinct after the DAC's 6 bits by far more than a screen
// comparison's tolerance.
format::Palette testPalette(int bitsPerPixel);

}  // namespace showpic::dosbox
