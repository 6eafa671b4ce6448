// What the viewer's row transfer costs in the simulated PC, against a
// hand-written reference viewer (guests/reference_viewer.asm: a REP MOVSB
// row copy and a minimal run-length decoder loop) run on the same files in
// the same machine:
//  - instructions per displayed byte, from the first to the last write
//    into video memory, each REP iteration counted as one instruction;
//  - bytes written to video memory per byte displayed (1.00 means no byte
//    is drawn twice);
//  - Map Mask writes per row of a planar picture (one per plane line);
//  - bank selects per picture in the 640x480 256-colour Super VGA mode
//    (five for 64 KB banks: banks 0 to 4).
// Prints figures; never fails on them.
//
//   build/bench/viewer/viewer_bench
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dos/tools/viewer_image.h"
#include "format/codec.h"
#include "format/compose.h"
#include "format/picture.h"
#include "pcsim/machine.h"
#include "pcsim/video/colour.h"

namespace {

namespace format = showpic::format;

constexpr uint16_t SequencerIndex = 0x3C4;
constexpr uint16_t SequencerData = 0x3C5;
constexpr uint8_t MapMaskIndex = 0x02;
constexpr uint32_t VideoWindowStart = 0xA0000;
constexpr uint32_t VideoWindowEnd = 0xC0000;

// A display card that passes everything on to a real one and counts what the
// processor does to it: writes into video memory (with the instruction
// counts of the first and the last) and Map Mask writes.
class CountingCard : public pcsim::Card {
 public:
  explicit CountingCard(std::unique_ptr<pcsim::Card> inner) : inner_(std::move(inner)) {}

  void watch(const pcsim::Machine* machine) { machine_ = machine; }
  uint64_t videoWrites() const { return videoWrites_; }
  uint64_t mapMaskWrites() const { return mapMaskWrites_; }
  uint64_t transferInstructions() const { return lastWrite_ - firstWrite_; }

  std::string_view name() const override { return inner_->name(); }
  void attach(pcsim::MachineServices& machine) override { inner_->attach(machine); }
  bool ownsPort(uint16_t port) const override { return inner_->ownsPort(port); }
  uint8_t in8(uint16_t port) override { return inner_->in8(port); }
  void out8(uint16_t port, uint8_t value) override {
    if (port == SequencerIndex) sequencerIndex_ = value;
    if (port == SequencerData && sequencerIndex_ == MapMaskIndex) ++mapMaskWrites_;
    inner_->out8(port, value);
  }
  bool readVideo(uint32_t linear, uint8_t& value) override { return inner_->readVideo(linear, value); }
  bool writeVideo(uint32_t linear, uint8_t value) override {
    if (linear >= VideoWindowStart && linear < VideoWindowEnd && machine_) {
      const uint64_t now = machine_->instructions();
      if (videoWrites_ == 0) firstWrite_ = now;
      lastWrite_ = now;
      ++videoWrites_;
    }
    return inner_->writeVideo(linear, value);
  }
  std::span<const uint8_t> rom() const override { return inner_->rom(); }
  void videoBios(pcsim::BiosRegs& regs) override { inner_->videoBios(regs); }
  int currentMode() const override { return inner_->currentMode(); }
  bool inTextMode() const override { return inner_->inTextMode(); }
  pcsim::Image render() const override { return inner_->render(); }

 private:
  std::unique_ptr<pcsim::Card> inner_;
  const pcsim::Machine* machine_ = nullptr;
  uint8_t sequencerIndex_ = 0;
  uint64_t videoWrites_ = 0, mapMaskWrites_ = 0, firstWrite_ = 0, lastWrite_ = 0;
};

struct Measure {
  uint64_t instructions = 0;
  uint64_t videoWrites = 0;
  uint64_t mapMaskWrites = 0;
  uint64_t bankSelects = 0;
  pcsim::Image screen;
};

Measure run(const std::vector<uint8_t>& exe, const char* cardName) {
  auto card = std::make_unique<CountingCard>(pcsim::makeCard(cardName));
  CountingCard* counting = card.get();
  pcsim::Machine machine({}, std::move(card));
  counting->watch(&machine);
  machine.load(exe);
  const pcsim::RunResult result = machine.run();
  if (result.outcome != pcsim::Outcome::WaitingForKey) {
    std::fprintf(stderr, "the picture was not held: %s\n", result.message.c_str());
    std::exit(1);
  }
  return {counting->transferInstructions(), counting->videoWrites(), counting->mapMaskWrites(),
          machine.events().count("bank"), machine.screen()};
}

std::vector<uint8_t> referenceViewer() {
  const std::string path = std::string(REFERENCE_VIEWER);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "missing %s\n", path.c_str());
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bands of colour with a speck every few pixels: long runs and short ones,
// as in a drawing with some texture.
format::IndexedImage picture(int width, int height, int bits) {
  format::IndexedImage image(width, height);
  const int colours = 1 << bits;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int band = (x / 24 + y / 16) % colours;
      image.at(x, y) = static_cast<uint8_t>((x * 7 + y * 3) % 11 == 0 ? (band + 5) % colours : band);
    }
  return image;
}

// The colours the BIOS gives each mode, so that the reference viewer, which
// loads no palette, shows the same screen as the viewer, which loads this.
format::Palette biosPalette(int bits) {
  format::Palette palette{};
  if (bits == 8) {
    const auto dac = pcsim::video::defaultDac256();
    for (size_t i = 0; i < dac.size(); ++i)
      palette[i] = {static_cast<uint8_t>(dac[i].red << 2), static_cast<uint8_t>(dac[i].green << 2),
                    static_cast<uint8_t>(dac[i].blue << 2)};
    return palette;
  }
  for (int i = 0; i < 16; ++i) {
    const pcsim::Rgb c = pcsim::video::cgaColour(static_cast<uint8_t>(i));
    palette[i] = {c.r, c.g, c.b};
  }
  return palette;
}

struct Case {
  const char* name;
  const char* card;
  int width, height, bits;
  format::EncodingChoice encoding;
};

}  // namespace

int main() {
  const Case cases[] = {
      {"640x480x16 raw (mode 12h)", "vga", 640, 480, 4, format::EncodingChoice::Raw},
      {"640x480x16 run-length", "vga", 640, 480, 4, format::EncodingChoice::RunLength},
      {"320x200x256 raw (mode 13h)", "vga", 320, 200, 8, format::EncodingChoice::Raw},
      {"320x200x256 run-length", "vga", 320, 200, 8, format::EncodingChoice::RunLength},
      {"640x480x256 raw (Paradise)", "paradise", 640, 480, 8, format::EncodingChoice::Raw},
      {"640x480x256 run-length", "paradise", 640, 480, 8, format::EncodingChoice::RunLength},
  };
  const std::vector<uint8_t> reference = referenceViewer();

  std::printf("%-28s %12s %12s %7s %13s %13s %13s\n", "picture", "viewer i/B", "reference", "ratio",
              "video writes", "mask writes", "bank selects");
  std::printf("%-28s %12s %12s %7s %13s %13s %13s\n", "", "", "i/B", "", "per byte", "per row", "(reference)");
  for (const Case& c : cases) {
    const format::Palette palette = biosPalette(c.bits);
    const format::EncodedPicture encoded = format::encodePicture(picture(c.width, c.height, c.bits), c.bits, c.encoding);
    const Measure viewer = run(format::compose(showpic::viewerImage(), encoded.header, palette, encoded.data), c.card);
    const Measure yardstick = run(format::compose(reference, encoded.header, palette, encoded.data), c.card);
    if (viewer.screen.pixels != yardstick.screen.pixels)
      std::printf("%s: the reference viewer's screen differs from the viewer's; its figures mean nothing\n", c.name);
    const double displayed = static_cast<double>(c.width) * c.height * c.bits / 8.0;
    const double viewerPerByte = static_cast<double>(viewer.instructions) / displayed;
    const double referencePerByte = static_cast<double>(yardstick.instructions) / displayed;
    std::printf("%-28s %12.3f %12.3f %7.2f %13.2f %13.2f %8llu (%llu)\n", c.name, viewerPerByte, referencePerByte,
                viewerPerByte / referencePerByte, static_cast<double>(viewer.videoWrites) / displayed,
                static_cast<double>(viewer.mapMaskWrites) / c.height,
                static_cast<unsigned long long>(viewer.bankSelects),
                static_cast<unsigned long long>(yardstick.bankSelects));
  }
  std::printf("\nratio: viewer instructions per displayed byte / reference's (lower is better)\n");
  return 0;
}
