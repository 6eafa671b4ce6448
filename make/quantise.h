// Colour reduction: from true colour to the palette indices of a target.
#pragma once

#include <optional>

#include "make/image.h"
#include "make/target.h"

namespace showpic::make {

enum class Dither {
  None,
  FloydSteinberg,  // error diffusion
  Ordered,         // a Bayer matrix: the regular cross-hatch of CGA and EGA games
};

// libimagequant's threads for one picture (see quantise.cpp).
inline constexpr int DefaultQuantiserThreads = 2;

// Reduces a target-sized image to at most `colours` colours of the target's
// colour space (2 to 2^bits):
// - Dac: an image of no more colours than asked gets each of them, as
//   near as the DAC's 6 bits come, undithered. Otherwise libimagequant
//   picks the palette, told that the colour registers keep 6 bits a
//   component, so it optimises the colours as they will be shown; for
//   error diffusion at 16 colours or fewer it picks twice as many, and
//   those that diffusion mixes best are kept (quantise_mixing.h). The
//   stored components are exactly the colours shown.
// - Ega: the palette is chosen among the EGA's 64 colours for mixing
//   (ega_palette.h) and stored as the colours the EGA shows (components
//   0x00, 0x55, 0xAA, 0xFF), which the viewer's thresholds map back to
//   exactly those EGA colour values.
// - Monochrome: black (0) and white (1) with no palette.
// The pixels then take palette colours: Floyd-Steinberg by error diffusion
// in linear light (quantise_diffusion.h), none as the nearest colour in
// Oklab, ordered by the Bayer matrix (dither.h).
// `background` is the colour of the picture's bars and transparent areas:
// where the image has pixels of exactly it, the palette holds the nearest
// colour the display shows to it, so those areas are one even colour.
// Throws Error for a colour count outside the target's range.
ReducedPicture reduceColours(const RgbaImage& image, const Target& target, int colours, Dither dither,
                             int threads = DefaultQuantiserThreads, std::optional<Rgb> background = std::nullopt);

// The colour nearest to `colour` that the target's display shows: through
// the DAC's 6 bits a component, or among the EGA's 64 colours. A
// two-colour display makes any grey of dots, so there it stays itself.
Rgb displayedColour(const Target& target, Rgb colour);

// Makes the palette entry nearest to `colour` entry 0, renumbering the
// pixels to match. Wherever the screen is larger than the picture the
// display shows pixel value 0, and the border is black: with the
// background of the picture's bars first, the rest of the screen matches
// them (or comes as near to black as the palette allows).
void putNearestColourFirst(ReducedPicture& picture, Rgb colour);

// Renumbers the palette entries 1 and up so that the run-length data gets
// smaller; entry 0 and every pixel's colour stay. In a 256-colour picture
// the colours most often standing alone get the values below 0xC0 (a lone
// pixel of 0xC0 or more takes two bytes). In a planar picture, whose bytes
// are bit planes, values are swapped while that shrinks a sample of rows.
void orderPaletteForRunLength(ReducedPicture& picture);

}  // namespace showpic::make
