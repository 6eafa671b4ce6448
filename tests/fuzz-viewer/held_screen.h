// The screen the viewer holds against the host's own picture of it: for a
// file that parses strictly, shown on a card the format library models
// and found by probing (no adapter switch), the held screen must be
// exactly what format::asShown says that adapter shows. This binds the
// viewer's decoders to the host's for every file the fuzzer makes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "format/picture.h"
#include "hostile_run.h"
#include "pcsim/video/card_in_between.h"

namespace fuzz_viewer {

// Keeps the screen a graphics mode showed once drawing ended: taken at the
// first step towards leaving graphics after the last write into video
// memory (a video BIOS call, a write to a 6845 CRTC or mode control port),
// or at the end when the program stays in graphics. A key wait, a timed
// hold and a hold cut short by a key all show it.
class HeldScreenCard : public pcsim::CardInBetween {
 public:
  using CardInBetween::CardInBetween;
  // The held screen, or nothing when no graphics screen was drawn.
  std::optional<pcsim::Image> heldScreen() const;

  void out8(uint16_t port, uint8_t value) override;
  bool writeVideo(uint32_t linear, uint8_t value) override;
  void videoBios(pcsim::BiosRegs& regs) override;

 private:
  void keepIfDrawn();
  bool drawn_ = false;  // video memory written in graphics since the last screen kept
  std::optional<pcsim::Image> kept_;
};

// The screen the host expects while the viewer holds this input's picture;
// nothing when the check does not apply (the file does not parse strictly,
// the card is none the format library models, such as a text-only one, a
// switch names an adapter, or the adapter cannot show the picture).
std::optional<showpic::format::RgbImage> expectedHeldScreen(const HostileInput& input);

// The first pixel where the screen differs from the expected one, as text;
// empty when they are the same.
std::string screenDifference(const showpic::format::RgbImage& screen, const showpic::format::RgbImage& expected);

// Whether the held screen shows the picture unchanged: a fade (/FAD) darkens
// it on the way out.
bool holdShowsThePicture(const std::string& tail);

}  // namespace fuzz_viewer
