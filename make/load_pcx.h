// PCX files of the versions that carry no palette of their own. PC
// Paintbrush 2.5 (version 0), 2.8 without palette information (3) and
// PC Paintbrush for Windows (4) left the colours of a picture of up to 16
// colours to the display's own; ImageMagick reads only versions 2 and 5,
// whose header holds the palette.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace showpic::make {

// For a PCX of version 0, 3 or 4: the same picture as a version 5 file,
// its header palette the display's default colours for its depth (the
// CGA's palette 1; the 16 colours of the EGA and VGA); two colours are
// black and white, and a 256-colour picture keeps the palette behind its
// data, as in version 5. Nothing for other data.
std::optional<std::vector<std::uint8_t>> pcxWithDefaultPalette(std::span<const std::uint8_t> bytes);

}  // namespace showpic::make
