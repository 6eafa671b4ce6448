#include "make/load_pcx.h"

#include <array>

#include "display/screen.h"
#include "format/picture.h"

namespace showpic::make {
namespace {

using format::Rgb;

// The header: manufacturer 0x0A, the version, the encoding, the bits a
// pixel in each plane; the 16-colour palette at 16; the planes at 65.
constexpr std::size_t PcxVersion = 1, PcxBits = 3, PcxPalette = 16, PcxPlanes = 65, PcxHeaderBytes = 128;
constexpr std::uint8_t PcxManufacturer = 0x0A;
constexpr std::uint8_t VersionWithPalette = 5;
constexpr std::array<std::uint8_t, 3> VersionsWithoutPalette = {0, 3, 4};

// The EGA's palette registers as its BIOS sets them for a 16-colour mode
// (the VGA's are the same): colour 6 is brown (0x14, dark yellow with
// half green), 8-15 the bright ones.
constexpr std::array<std::uint8_t, 16> EgaDefaultPaletteRegisters = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                                     0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
// 320x200 in four colours: the BIOS's palette 1 on a black background.
constexpr std::array<Rgb, 4> CgaColours = {{{0, 0, 0}, {0, 170, 170}, {170, 0, 170}, {170, 170, 170}}};

std::array<Rgb, 16> displayColours() {
  std::array<Rgb, 16> colours;
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = display::rgbFromEgaColour(EgaDefaultPaletteRegisters[i]);
  return colours;
}

template <std::size_t N>
void putPalette(std::vector<std::uint8_t>& pcx, const std::array<Rgb, N>& colours) {
  for (std::size_t i = 0; i < N; ++i) {
    pcx[PcxPalette + 3 * i] = colours[i].r;
    pcx[PcxPalette + 3 * i + 1] = colours[i].g;
    pcx[PcxPalette + 3 * i + 2] = colours[i].b;
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> pcxWithDefaultPalette(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < PcxHeaderBytes || bytes[0] != PcxManufacturer) return std::nullopt;
  bool withoutPalette = false;
  for (std::uint8_t v : VersionsWithoutPalette) withoutPalette = withoutPalette || bytes[PcxVersion] == v;
  if (!withoutPalette) return std::nullopt;
  std::vector<std::uint8_t> pcx(bytes.begin(), bytes.end());
  pcx[PcxVersion] = VersionWithPalette;
  const unsigned bits = unsigned{pcx[PcxBits]} * pcx[PcxPlanes];
  // Two colours are black and white in every version.
  if (bits == 2) putPalette(pcx, CgaColours);
  else if (bits > 2 && bits <= 4) putPalette(pcx, displayColours());
  return pcx;
}

}  // namespace showpic::make
