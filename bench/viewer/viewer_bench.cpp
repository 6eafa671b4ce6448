// What drawing a picture costs the viewer in the simulated PC, against a
// hand-written 8086 reference viewer (guests/reference_viewer.asm: REP
// MOVSW for raw lines, a tight run-length loop) run on the same files in
// the same machine, from the first to the last byte written into video
// memory:
//  - bus bytes per shown byte: instruction bytes fetched plus data bytes
//    read and written plus port bytes, every REP iteration's accesses
//    included; what an 8088, which moves one byte a bus cycle, pays;
//  - instructions per shown byte (each REP iteration one);
//  - video bytes written per shown byte (1.00: no byte is drawn twice);
//  - bank selects of the 640x480 256-colour Super VGA mode (five for its
//    64 KB banks: banks 0 to 4);
//  - the time an IBM PC's 4.77 MHz 8088 would take for it, estimated from
//    those counts (see ClocksPerBusByte), also for CGA, Hercules and EGA
//    pictures, which the reference does not draw.
// Both run on the processor model --cpu names; by default the 8086 when
// the viewer runs there, else the 386. Prints figures; never fails on them.
//
//   build/bench/viewer/viewer_bench [--cpu auto|8086|186|286|386]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/screen.h"
#include "dos/tools/viewer_image.h"
#include "format/codec.h"
#include "format/compose.h"
#include "format/parse.h"
#include "format/picture.h"
#include "pcsim/machine.h"
#include "pcsim/video/card_in_between.h"
#include "pcsim/video/colour.h"

namespace {

namespace format = showpic::format;
namespace display = showpic::display;

// The 8088 estimate: every byte on the bus takes one 4-clock bus cycle, and
// every instruction (each REP iteration one) some 6 clocks of execution
// beyond its bus cycles. Against Intel's 8088 timings that gives REP STOSB
// 10 clocks a byte (10), REP STOSW 14 a word (14), REP MOVSW 22 a word (25),
// LODSB 14 (12 plus its fetch), LOOP 14 (17). Wait states of video memory
// (a CGA's are several clocks an access) are not counted.
constexpr double ClocksPerBusByte = 4;
constexpr double ClocksPerInstruction = 6;
constexpr double k8088Hertz = 4'772'727;

// A display card that passes everything on to a real one and takes the
// machine's counts at the first and the last byte written into its video
// memory in a graphics mode: the picture's transfer.
class CountingCard : public pcsim::CardInBetween {
 public:
  using CardInBetween::CardInBetween;

  void watch(const pcsim::Machine* machine) { machine_ = machine; }
  pcsim::BusTraffic transferTraffic() const { return lastTraffic_ - firstTraffic_; }
  uint64_t transferInstructions() const { return lastInstructions_ - firstInstructions_; }

  bool writeVideo(uint32_t linear, uint8_t value) override {
    const bool decoded = inner().writeVideo(linear, value);
    if (decoded && machine_ && !inner().inTextMode()) {
      if (!started_) {
        started_ = true;
        firstTraffic_ = machine_->busTraffic();
        firstInstructions_ = machine_->instructions();
      }
      lastTraffic_ = machine_->busTraffic();
      lastInstructions_ = machine_->instructions();
    }
    return decoded;
  }

 private:
  const pcsim::Machine* machine_ = nullptr;
  bool started_ = false;
  pcsim::BusTraffic firstTraffic_, lastTraffic_;
  uint64_t firstInstructions_ = 0, lastInstructions_ = 0;
};

struct Measure {
  pcsim::RunResult result;
  pcsim::BusTraffic traffic;
  uint64_t instructions = 0;
  uint64_t bankSelects = 0;
  pcsim::Image screen;
  bool held() const { return result.outcome == pcsim::Outcome::WaitingForKey; }
  double clocks8088() const {
    return ClocksPerBusByte * static_cast<double>(traffic.busBytes()) +
           ClocksPerInstruction * static_cast<double>(instructions);
  }
};

Measure run(const std::vector<uint8_t>& exe, const char* cardName, pcsim::CpuModel cpu) {
  auto card = std::make_unique<CountingCard>(pcsim::makeCard(cardName));
  CountingCard* counting = card.get();
  pcsim::MachineConfig config;
  config.cpu = cpu;
  pcsim::Machine machine(config, std::move(card));
  counting->watch(&machine);
  machine.load(exe);
  Measure m;
  m.result = machine.run();
  m.traffic = counting->transferTraffic();
  m.instructions = counting->transferInstructions();
  m.bankSelects = machine.events().count("bank");
  m.screen = machine.screen();
  return m;
}

Measure runHeld(const std::vector<uint8_t>& exe, const char* cardName, pcsim::CpuModel cpu, const char* who) {
  Measure m = run(exe, cardName, cpu);
  if (!m.held()) {
    std::fprintf(stderr, "%s did not hold the picture on %s: %s\n", who, cardName, m.result.message.c_str());
    std::exit(1);
  }
  return m;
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

// The screen shows the picture as the format library says the card does.
bool showsThePicture(const pcsim::Image& screen, const std::vector<uint8_t>& exe, const char* cardName) {
  const format::ParsedPicture p = format::parse(exe);
  const std::optional<display::ScreenMode> mode = display::screenModeFor(cardName, p.header);
  if (!mode) return false;
  const format::RgbImage expected = display::asShown(p.header, p.palette, p.data, *mode);
  if (screen.width != expected.width || screen.height != expected.height) return false;
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    const pcsim::Rgb s = screen.pixels[i];
    const format::Rgb e = expected.pixels[i];
    if (s.r != e.r || s.g != e.g || s.b != e.b) return false;
  }
  return true;
}

struct Case {
  const char* name;
  const char* card;
  int width, height, bits;
  format::EncodingChoice encoding;
  bool withReference;  // the reference draws it too
};

double milliseconds8088(double clocks) { return clocks / k8088Hertz * 1000; }

// The model of --cpu, or for "auto" the 8086 when the viewer holds a
// picture there, else the 386.
std::optional<pcsim::CpuModel> chooseModel(const std::string& setting) {
  if (setting != "auto") return pcsim::cpuModelNamed(setting);
  const format::EncodedPicture e = format::encodePicture(picture(32, 8, 8), 8, format::EncodingChoice::Raw);
  const Measure trial =
      run(format::compose(showpic::viewerImage(), e.header, biosPalette(8), e.data), "vga", pcsim::CpuModel::I8086);
  if (trial.held()) return pcsim::CpuModel::I8086;
  std::printf("the viewer does not run on the 8086 model (%s%s): both run on the 386 model\n",
              trial.result.message.c_str(), trial.result.console.empty() ? "" : ", it printed something");
  return pcsim::CpuModel::I386;
}

}  // namespace

int main(int argc, char** argv) {
  std::string setting = "auto";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--cpu") == 0 && i + 1 < argc) {
      setting = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--cpu auto|8086|186|286|386]\n", argv[0]);
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
    }
  }
  const std::optional<pcsim::CpuModel> cpu = chooseModel(setting);
  if (!cpu) {
    std::fprintf(stderr, "unknown processor model \"%s\" (auto, 8086, 186, 286 or 386)\n", setting.c_str());
    return 2;
  }
  std::printf("processor model: %s\n\n", std::string(pcsim::cpuModelName(*cpu)).c_str());

  using E = format::EncodingChoice;
  const Case cases[] = {
      {"320x200x256 raw (mode 13h)", "vga", 320, 200, 8, E::Raw, true},
      {"320x200x256 run-length", "vga", 320, 200, 8, E::RunLength, true},
      {"640x480x256 raw (Paradise)", "paradise", 640, 480, 8, E::Raw, true},
      {"640x480x256 run-length", "paradise", 640, 480, 8, E::RunLength, true},
      {"640x480x16 raw (mode 12h)", "vga", 640, 480, 4, E::Raw, true},
      {"640x480x16 run-length", "vga", 640, 480, 4, E::RunLength, true},
      {"640x200x2 raw (CGA)", "cga", 640, 200, 1, E::Raw, false},
      {"640x200x2 run-length", "cga", 640, 200, 1, E::RunLength, false},
      {"720x348x2 raw (Hercules)", "hercules", 720, 348, 1, E::Raw, false},
      {"720x348x2 run-length", "hercules", 720, 348, 1, E::RunLength, false},
      {"640x350x16 raw (EGA)", "ega", 640, 350, 4, E::Raw, false},
      {"640x350x16 run-length", "ega", 640, 350, 4, E::RunLength, false},
  };
  const std::vector<uint8_t> reference = referenceViewer();
  std::vector<std::string> warnings;

  std::printf("%-27s %9s %9s %6s %9s %6s %8s %7s %10s %10s\n", "picture", "bus B/B", "reference", "ratio", "instr/B",
              "ratio", "video", "banks", "8088 ms", "reference");
  std::printf("%-27s %9s %9s %6s %9s %6s %8s %7s %10s %10s\n", "", "viewer", "bus B/B", "", "viewer", "", "B/B",
              "(ref.)", "viewer", "8088 ms");
  for (const Case& c : cases) {
    const format::Palette palette = biosPalette(c.bits);
    const format::EncodedPicture encoded =
        format::encodePicture(picture(c.width, c.height, c.bits), c.bits, c.encoding);
    const std::vector<uint8_t> exe = format::compose(showpic::viewerImage(), encoded.header, palette, encoded.data);
    const Measure viewer = runHeld(exe, c.card, *cpu, "the viewer");
    if (!showsThePicture(viewer.screen, exe, c.card))
      warnings.push_back(std::string(c.name) + ": the viewer's screen is not the picture; its figures mean nothing");
    const double shown = static_cast<double>(c.width) * c.height * c.bits / 8.0;
    const double bus = static_cast<double>(viewer.traffic.busBytes()) / shown;
    const double perByte = static_cast<double>(viewer.instructions) / shown;
    std::printf("%-27s %9.3f ", c.name, bus);
    if (c.withReference) {
      const Measure yardstick =
          runHeld(format::compose(reference, encoded.header, palette, encoded.data), c.card, *cpu, "the reference");
      if (viewer.screen.pixels != yardstick.screen.pixels)
        warnings.push_back(std::string(c.name) + ": the reference's screen differs from the viewer's");
      const double referenceBus = static_cast<double>(yardstick.traffic.busBytes()) / shown;
      const double referencePerByte = static_cast<double>(yardstick.instructions) / shown;
      std::printf("%9.3f %6.2f %9.3f %6.2f ", referenceBus, bus / referenceBus, perByte, perByte / referencePerByte);
      std::printf("%8.2f %3llu (%llu) %10.1f %10.1f\n", static_cast<double>(viewer.traffic.videoWriteBytes) / shown,
                  static_cast<unsigned long long>(viewer.bankSelects),
                  static_cast<unsigned long long>(yardstick.bankSelects), milliseconds8088(viewer.clocks8088()),
                  milliseconds8088(yardstick.clocks8088()));
    } else {
      std::printf("%9s %6s %9.3f %6s %8.2f %7s %10.1f %10s\n", "-", "-", perByte, "-",
                  static_cast<double>(viewer.traffic.videoWriteBytes) / shown, "-",
                  milliseconds8088(viewer.clocks8088()), "-");
    }
  }
  std::printf(
      "\nbus B/B: bytes fetched, read, written and moved through ports per shown byte, from the first to the\n"
      "last byte drawn; ratio: the viewer's over the reference's (lower is better). video B/B: bytes written\n"
      "into video memory per shown byte. 8088 ms: %.0f clocks a bus byte plus %.0f an instruction (each REP\n"
      "iteration one) at 4.77 MHz, without the wait states of video memory.\n",
      ClocksPerBusByte, ClocksPerInstruction);
  for (const std::string& w : warnings) std::printf("%s\n", w.c_str());
  return 0;
}
