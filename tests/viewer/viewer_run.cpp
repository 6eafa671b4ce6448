#include "viewer_run.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "dos/tools/viewer_image.h"
#include "format/compose.h"
#include "pcsim/video/colour.h"
#include "test_cards.h"

namespace viewer_test {

Picture makePicture(int width, int height, int bitsPerPixel, format::EncodingChoice encoding,
                    const std::function<int(int x, int y)>& pattern) {
  Picture picture;
  picture.image = format::IndexedImage(width, height);
  const int values = 1 << bitsPerPixel;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.image.at(x, y) = static_cast<uint8_t>(pattern(x, y) % values);
  format::EncodedPicture encoded = format::encodePicture(picture.image, bitsPerPixel, encoding);
  picture.header = encoded.header;
  picture.data = std::move(encoded.data);
  picture.palette = bitsPerPixel == 8 ? rampPalette() : standardEgaPalette();
  return picture;
}

format::Palette standardEgaPalette() {
  format::Palette palette{};
  for (int i = 0; i < 16; ++i) {
    const uint8_t intensity = (i & 8) ? 0x55 : 0;
    palette[i] = {static_cast<uint8_t>(((i & 4) ? 0xAA : 0) + intensity),
                  static_cast<uint8_t>(((i & 2) ? 0xAA : 0) + intensity),
                  static_cast<uint8_t>(((i & 1) ? 0xAA : 0) + intensity)};
  }
  palette[6].g = 0x55;  // brown
  return palette;
}

format::Palette rampPalette() {
  format::Palette palette{};
  for (int i = 0; i < 256; ++i)
    palette[i] = {static_cast<uint8_t>((i * 4) & 0xFC), static_cast<uint8_t>((255 - i) & 0xFC),
                  static_cast<uint8_t>((i * 36) & 0xFC)};
  return palette;
}

std::vector<uint8_t> exeOf(const Picture& picture) {
  return format::compose(showpic::viewerImage(), picture.header, picture.palette, picture.data);
}

Session runViewer(const std::vector<uint8_t>& exe, const RunOptions& options) {
  pcsim::MachineConfig config;
  config.adapter = options.adapter;
  config.cpu = options.cpu;
  config.instructionBudget = 400'000'000;
  config.secondsLimit = 200;
  if (!options.keyScript.empty()) config.keys = pcsim::parseKeyScript(options.keyScript);
  auto card = options.makeCard ? options.makeCard() : pcsim::makeCard(options.adapter);
  if (!card) throw std::invalid_argument("no card named " + options.adapter);
  RamWindowCard* ramWindow = nullptr;
  if (options.ramAtA000) {
    auto withRam = std::make_unique<RamWindowCard>(std::move(card), RamAtA000Fill);
    ramWindow = withRam.get();
    card = std::move(withRam);
  }
  pcsim::Machine machine(config, std::move(card));
  machine.load(exe, options.tail);
  Session session;
  session.tickVectorBefore = machine.vector(0x1C);
  // The machine's own mode set at power-on is not the viewer's.
  const size_t powerOnModeEvents = machine.events().of("mode").size();
  session.result = machine.run();
  if (session.result.outcome == pcsim::Outcome::WaitingForKey) {
    session.held = true;
    session.heldScreen = machine.screen();
    if (!options.keyAfterHold.empty()) {
      for (const pcsim::ScriptedKey& key : pcsim::parseKeyScript(options.keyAfterHold)) machine.pressKey(key);
      session.result = machine.run();
    }
  }
  // Whatever the picture, the viewer writes only to its own image, its
  // stack, video memory and the vectors it may change.
  if (session.result.strayWrites != 0)
    ADD_FAILURE() << session.result.strayWrites << " stray writes:\n" << machine.events().dump();
  if (ramWindow)
    session.ramAtA000Untouched = std::all_of(ramWindow->ram().begin(), ramWindow->ram().end(),
                                             [](uint8_t byte) { return byte == RamAtA000Fill; });
  session.finalScreen = machine.screen();
  session.tickVectorAfter = machine.vector(0x1C);
  session.events = machine.events().dump();
  const std::vector<pcsim::Event> modeEvents = machine.events().of("mode");
  for (const pcsim::Event& event : machine.events().of("bank")) session.bankEvents.push_back(event.text);
  session.modeEvents.assign(modeEvents.begin() + static_cast<std::ptrdiff_t>(powerOnModeEvents), modeEvents.end());
  return session;
}

std::string firstDifference(const pcsim::Image& screen, const std::function<pcsim::Rgb(int x, int y)>& expected) {
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const pcsim::Rgb want = expected(x, y);
      const pcsim::Rgb got = screen.at(x, y);
      if (got != want) {
        std::ostringstream out;
        out << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
            << ", expected " << int(want.r) << "," << int(want.g) << "," << int(want.b);
        return out.str();
      }
    }
  return {};
}

pcsim::Rgb dacColour(const format::Rgb& colour) {
  return pcsim::video::fromDac(colour.r >> 2, colour.g >> 2, colour.b >> 2);
}

std::string pictureDifference(const pcsim::Image& screen, const Picture& picture, Colours colours) {
  const format::IndexedImage& image = picture.image;
  const auto valueAt = [&](int x, int y) -> uint8_t {
    return x < image.width && y < image.height ? image.at(x, y) : 0;
  };
  if (colours == Colours::Lit) {
    for (int y = 0; y < screen.height; ++y)
      for (int x = 0; x < screen.width; ++x)
        if ((screen.at(x, y) != Black) != (valueAt(x, y) != 0))
          return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is wrongly " +
                 (valueAt(x, y) ? "dark" : "lit");
    return {};
  }
  return firstDifference(screen, [&](int x, int y) {
    const format::Rgb& colour = picture.palette[valueAt(x, y)];
    switch (colours) {
      case Colours::Dac: return dacColour(colour);
      case Colours::Ega: return pcsim::Rgb{colour.r, colour.g, colour.b};
      default: return valueAt(x, y) ? pcsim::Rgb{255, 255, 255} : Black;
    }
  });
}

int testPattern(int x, int y) { return x / 3 + (y / 2) * 5 + (x ^ y) / 64; }

}  // namespace viewer_test
