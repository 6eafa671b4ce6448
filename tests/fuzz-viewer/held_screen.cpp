/*
 * Finds the picture a viewer held on the screen and works out the one it should have shown. The
 * card wrapper passes writes and BIOS calls to the inner card and keeps a rendering of a drawn
 * graphics screen just before something may change the mode. The free functions decide whether a
 * comparison is possible, build the host's picture, and describe the first difference.
 */
#include "held_screen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "display/adapters.h"
#include "display/screen.h"
#include "format/codec.h"
#include "format/hex.h"
#include "format/parse.h"

namespace fuzz_viewer {

namespace F = showpic::format;
namespace D = showpic::display;

namespace {

// The viewer's switches that name the adapter instead of probing for it.
constexpr std::array<std::string_view, 10> AdapterSwitches = {"/CGA", "/EGA", "/VGA", "/HER", "/PAR",
                                                              "/OAK", "/ATI", "/TRI", "/TNG", "/VSA"};

// The 6845 CRTC index and data ports and the mode control ports of the
// monochrome and the colour adapters, and the Hercules configuration switch.
constexpr std::array<uint16_t, 7> ModePorts = {0x3B4, 0x3B5, 0x3B8, 0x3BF, 0x3D4, 0x3D5, 0x3D8};

std::string upper(std::string text) {
  // toupper is undefined for negative values, so the characters go through unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Matches anywhere in the tail and in either case, so "/vga" counts as a switch.
bool namesAnAdapter(const std::string& tail) {
  const std::string t = upper(tail);
  return std::any_of(AdapterSwitches.begin(), AdapterSwitches.end(),
                     [&](std::string_view s) { return t.find(s) != std::string::npos; });
}

}  // namespace

// A screen drawn since the last keep is rendered as it is now; otherwise, or back in text mode,
// the kept one is the answer.
std::optional<pcsim::Image> HeldScreenCard::heldScreen() const {
  if (drawn_ && !inner().inTextMode()) return inner().render();
  return kept_;
}

// Clearing the flag means that a series of mode register writes renders once, and that a later
// mode change with nothing drawn in between cannot replace the kept picture.
void HeldScreenCard::keepIfDrawn() {
  if (!drawn_ || inner().inTextMode()) return;
  kept_ = inner().render();
  drawn_ = false;
}

void HeldScreenCard::out8(uint16_t port, uint8_t value) {
  if (std::find(ModePorts.begin(), ModePorts.end(), port) != ModePorts.end()) keepIfDrawn();
  inner().out8(port, value);
}

// Only writes the card decodes while in graphics mode count as drawing, so text output leaves the
// kept picture alone.
bool HeldScreenCard::writeVideo(uint32_t linear, uint8_t value) {
  const bool decoded = inner().writeVideo(linear, value);
  if (decoded && !inner().inTextMode()) drawn_ = true;
  return decoded;
}

// Keeps the screen before any video BIOS call, whatever its function, as the call may set a mode.
void HeldScreenCard::videoBios(pcsim::BiosRegs& regs) {
  keepIfDrawn();
  inner().videoBios(regs);
}

bool holdShowsThePicture(const std::string& tail) { return upper(tail).find("/FAD") == std::string::npos; }

// An empty result means there is nothing to compare with: an unknown card, an adapter named in the
// tail, a file the parser rejects, or no screen mode for the picture.
std::optional<F::RgbImage> expectedHeldScreen(const HostileInput& input) {
  // The adapter registry knows every card the fuzzer builds, the VESA
  // variants included (one without the 640x480 256-colour mode is a plain
  // VGA to the viewer).
  const D::Adapter* adapter = D::findAdapter(input.adapter);
  if (!adapter || namesAnAdapter(input.tail)) return std::nullopt;
  try {
    const F::ParsedPicture p = F::parse(input.exe);
    const std::optional<D::ScreenMode> mode = D::screenModeFor(*adapter, p.header);
    if (!mode) return std::nullopt;
    return D::asShown(p.header, p.palette, p.data, *adapter, *mode);
  } catch (const F::FormatError&) {
    return std::nullopt;
  }
}

// Returns an empty string when the pictures match. Sizes are compared first; at width 320, a first
// difference at index 650 is reported as pixel (10, 2).
std::string screenDifference(const F::RgbImage& screen, const F::RgbImage& expected) {
  if (screen.width != expected.width || screen.height != expected.height)
    return F::printed("the screen is %dx%d, the host's picture %dx%d", screen.width, screen.height, expected.width,
                      expected.height);
  const auto [s, e] = std::mismatch(screen.pixels.begin(), screen.pixels.end(), expected.pixels.begin());
  if (s == screen.pixels.end()) return {};
  const auto at = s - screen.pixels.begin();
  return F::printed("pixel (%d, %d) is %02X%02X%02X on the screen, %02X%02X%02X in the host's picture",
                    static_cast<int>(at % screen.width), static_cast<int>(at / screen.width), s->r, s->g, s->b, e->r,
                    e->g, e->b);
}

}  // namespace fuzz_viewer
