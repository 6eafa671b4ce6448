// Frames of a run: the screenshot of a timed hold, frames at moments of
// virtual time, the recorded animation of a fade, and the frames of a
// screen that shows nothing at all.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <map>
#include <optional>
#include <string>

#include "display/screen.h"
#include "format/parse.h"
#include "format/png.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

using format::EncodingChoice;

// A palette bright enough that every fade step darkens it visibly.
format::Palette brightPalette() {
  format::Palette p{};
  for (unsigned i = 0; i < p.size(); ++i)
    p[i] = {static_cast<uint8_t>(0xFF - i / 4), static_cast<uint8_t>(0xC0 + i % 64),
            static_cast<uint8_t>(0xFF - i % 32)};
  return p;
}

format::RgbImage shownPicture(const std::vector<uint8_t>& file, display::ScreenMode mode) {
  format::ParsedPicture p = format::parse(file);
  return display::asShown(p.header, p.palette, p.data, mode);
}

bool allBlack(const format::RgbImage& image) {
  return std::all_of(image.pixels.begin(), image.pixels.end(), [](format::Rgb c) { return c == format::Rgb{}; });
}

struct HoldCase {
  std::string name;
  std::string args;
  int bits;
  std::string adapter;
  display::ScreenMode mode;
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class TimedHold : public ::testing::TestWithParam<HoldCase> {};

// A picture held by /Wnn never waits for a key: the screenshot is the
// picture as it is held, after any fade in.
TEST_P(TimedHold, ScreenshotIsThePictureAsHeld) {
  const HoldCase& c = GetParam();
  Scratch s;
  const int width = c.bits == 8 ? 320 : 640, height = c.bits == 8 ? 200 : 350;
  const std::vector<uint8_t> file =
      pictureFile(pattern(width, height, c.bits), c.bits, EncodingChoice::RunLength, brightPalette());
  s.write("P.EXE", file);
  RunResult r = s.showpic({"run", "P.EXE", "--adapter", c.adapter, "--args", c.args, "--screenshot", "s.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(format::decodePng(s.read("s.png")).rgb == shownPicture(file, c.mode));
}

INSTANTIATE_TEST_SUITE_P(
    Holds, TimedHold,
    ::testing::Values(HoldCase{"Hold", "/W01", 8, "vga", display::ScreenMode::Vga320x200x256},
                      HoldCase{"HoldWithFades", "/W02 /FAD", 8, "vga", display::ScreenMode::Vga320x200x256},
                      HoldCase{"KeyNeverComes", "/W01 /KEY", 8, "tseng", display::ScreenMode::Vga320x200x256},
                      HoldCase{"EgaHold", "/W01 /FAD", 4, "ega", display::ScreenMode::Ega640x350x16}),
    test_cases::ByName());

// How much a frame darkens the picture: the amount d for which every
// pixel shows its palette colour less d on each component (at least 0),
// through the DAC, as the viewer's fade loads it. A frame can come while
// the viewer loads the DAC, entry 0 first: then the entries below some
// index show the new step and the rest the one before (d + 1 fading in,
// d - 1 fading out); the new step is returned. Nothing if none fits.
std::optional<int> darkening(const format::RgbImage& frame, const format::IndexedImage& picture,
                             const format::Palette& palette) {
  std::map<uint8_t, format::Rgb> shown;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      auto [it, fresh] = shown.emplace(picture.at(x, y), frame.at(x, y));
      if (!fresh && !(it->second == frame.at(x, y))) return std::nullopt;
    }
  const auto less = [](uint8_t c, int d) { return static_cast<uint8_t>(std::max(0, c - d)); };
  std::vector<std::bitset<256>> fits;  // per shown value, in index order: the d that give its colour
  for (const auto& [value, colour] : shown) {
    std::bitset<256> d;
    const format::Rgb p = palette[value];
    for (int step = 0; step < 256; ++step)
      d[step] = display::shownThroughDac({less(p.r, step), less(p.g, step), less(p.b, step)}) == colour;
    fits.push_back(d);
  }
  for (size_t split = 0; split <= fits.size(); ++split) {
    std::bitset<256> loaded, before;
    loaded.set(), before.set();
    for (size_t v = 0; v < fits.size(); ++v) (v < split ? loaded : before) &= fits[v];
    for (int d = 0; d < 256; ++d)
      if (loaded[d] && (before[d] || (d < 255 && before[d + 1]) || (d > 0 && before[d - 1]))) return d;
  }
  return std::nullopt;
}

// Frames taken every 50 ms of a faded picture: each is the text screen or
// the picture darkened by one fade step, the steps fall to 0 (the whole
// picture) and rise again, and several lie between.
TEST(FramesAt, DuringAFadeMatchTheFadeSteps) {
  Scratch s;
  const format::Palette palette = brightPalette();
  const format::IndexedImage picture = pattern(320, 200, 8);
  s.write("P.EXE", pictureFile(picture, 8, EncodingChoice::RunLength, palette));
  std::string moments;
  constexpr int Frames = 60;
  for (int i = 0; i < Frames; ++i) moments.append(i ? "," : "").append(std::to_string(i * 50)).append("ms");
  RunResult r = s.showpic({"run", "P.EXE", "--args", "/W01 /FAD", "--at", moments + "=f%d.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<int> steps;
  for (int i = 1; i <= Frames; ++i) {
    const format::RgbImage frame =
        format::decodePng(s.read(std::string("f").append(std::to_string(i)).append(".png"))).rgb;
    if (frame.width != 320) {
      EXPECT_TRUE(allBlack(frame)) << "frame " << i << " is a text screen, and a blank one";
      continue;
    }
    const std::optional<int> d = darkening(frame, picture, palette);
    ASSERT_TRUE(d) << "frame " << i << " is no step of the fade";
    steps.push_back(*d);
  }
  const auto whole = std::find(steps.begin(), steps.end(), 0);
  ASSERT_NE(whole, steps.end()) << "the picture is shown whole";
  EXPECT_TRUE(std::is_sorted(steps.begin(), whole, std::greater<int>())) << "fading in";
  EXPECT_TRUE(std::is_sorted(whole, steps.end())) << "fading out";
  EXPECT_GE(std::count_if(steps.begin(), steps.end(), [](int d) { return d > 0 && d < 255; }), 3);
}

struct GifFrame {
  format::RgbImage image;
  int delay = 0;  // hundredths of a second
};

std::vector<GifFrame> readGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif || DGifSlurp(gif) != GIF_OK) throw std::runtime_error("cannot read " + path);
  std::vector<GifFrame> frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    GifFrame f{format::RgbImage(image.ImageDesc.Width, image.ImageDesc.Height), 0};
    for (size_t p = 0; p < f.image.pixels.size(); ++p) {
      const GifColorType c = map->Colors[image.RasterBits[p]];
      f.image.pixels[p] = {c.Red, c.Green, c.Blue};
    }
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) f.delay = control.DelayTime;
    frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &error);
  return frames;
}

const GifFrame& heldLongest(const std::vector<GifFrame>& frames) {
  return *std::max_element(frames.begin(), frames.end(),
                           [](const GifFrame& a, const GifFrame& b) { return a.delay < b.delay; });
}

// Runs the picture with --record and reads the animation back.
std::vector<GifFrame> record(const Scratch& s, const std::vector<uint8_t>& file, const std::string& args,
                             RunResult& run, const std::vector<std::string>& more = {}) {
  s.write("P.EXE", file);
  std::vector<std::string> command{"run", "P.EXE", "--args", args, "--record", "run.gif"};
  command.insert(command.end(), more.begin(), more.end());
  run = s.showpic(command);
  if (run.exitCode != 0) return {};
  return readGif(s.path("run.gif").string());
}

// The recorded run of a faded picture: black at both ends, the picture
// itself in the frame held longest, and as long in all as the run.
TEST(Record, AFadePlaysAsOnThePc) {
  Scratch s;
  const std::vector<uint8_t> file = pictureFile(pattern(320, 200, 8), 8, EncodingChoice::RunLength, brightPalette());
  RunResult r;
  const std::vector<GifFrame> frames = record(s, file, "/W01 /FAD /DIS", r);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_GE(frames.size(), 5u);
  EXPECT_TRUE(allBlack(frames.front().image));
  EXPECT_TRUE(allBlack(frames.back().image));
  const GifFrame& held = heldLongest(frames);
  EXPECT_TRUE(held.image == shownPicture(file, display::ScreenMode::Vga320x200x256));
  // A one-second hold is 18 timer ticks, give or take the one it starts in.
  EXPECT_NEAR(held.delay, 99, 6);
  EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](const GifFrame& f) { return f.delay >= 2; }));
  int total = 0;
  for (const GifFrame& f : frames) total += f.delay;
  double seconds = 0;
  ASSERT_EQ(std::sscanf(r.err.c_str(), "showpic run: exited with code 0 after %lf s", &seconds), 1) << r.err;
  EXPECT_NEAR(total, seconds * 100, 3);
  EXPECT_TRUE(r.err.find("recorded " + std::to_string(frames.size()) + " frames") != std::string::npos) << r.err;
}

// However long a picture is held, it is one frame (after the frames of its
// drawing, plane by plane).
TEST(Record, ALongHoldIsOneFrame) {
  Scratch s;
  const std::vector<uint8_t> file = pictureFile(pattern(640, 480, 4), 4, EncodingChoice::RunLength, brightPalette());
  RunResult r;
  const std::vector<GifFrame> frames = record(s, file, "/W20", r);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_LE(frames.size(), 30u);
  const GifFrame& held = heldLongest(frames);
  EXPECT_NEAR(held.delay, 20 * 18 / 18.2065 * 100, 6);  // 18 ticks a second, give or take one
  EXPECT_TRUE(held.image == shownPicture(file, display::ScreenMode::Vga640x480x16));
}

// --four-three stretches the animation as it does the screenshot: a CGA
// picture's 640x200 becomes 640x480, every frame at that size.
TEST(Record, FollowsFourThree) {
  Scratch s;
  const std::vector<uint8_t> file = pictureFile(pattern(640, 200, 1), 1, EncodingChoice::RunLength, brightPalette());
  RunResult r;
  const std::vector<GifFrame> frames = record(s, file, "/W01", r, {"--adapter", "cga", "--four-three"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(frames.empty());
  for (const GifFrame& f : frames) {
    EXPECT_EQ(f.image.width, 640);
    EXPECT_EQ(f.image.height, 480);
  }
  EXPECT_TRUE(heldLongest(frames).image ==
              display::scaledToFourThree(shownPicture(file, display::ScreenMode::Cga640x200x2)));
}

// Sets CGA mode 6, waits, writes 0 to CRTC register 1 (no characters a
// row: a screen 0 dots wide), waits and exits with code 0. `crtcIndex` is
// the 6845's index port: 3D4h on a colour card, 3B4h on a monochrome one.
std::vector<uint8_t> zeroWidthProgram(uint16_t crtcIndex) {
  const auto low = static_cast<uint8_t>(crtcIndex & 0xFF), high = static_cast<uint8_t>(crtcIndex >> 8);
  return dosProgram({
      0xB8, 0x06, 0x00, 0xCD, 0x10,        // mov ax,6; int 10h
      0xFB, 0xB9, 0x14, 0x00,              // sti; mov cx,20
      0xF4, 0xE2, 0xFD,                    // hlt; loop (about a second of ticks)
      0xBA, low,  high, 0xB0, 0x01, 0xEE,  // mov dx,crtc; mov al,1; out dx,al
      0x42, 0x30, 0xC0, 0xEE,              // inc dx; xor al,al; out dx,al
      0xB9, 0x02, 0x00, 0xF4, 0xE2, 0xFD,  // mov cx,2; hlt; loop
      0xB8, 0x00, 0x4C, 0xCD, 0x21,        // mov ax,4C00h; int 21h
  });
}

struct ZeroWidthCase {
  std::string name;
  std::string adapter;
  uint16_t crtcIndex;
  std::vector<std::string> outputs;  // the options that write the screen
  std::string file;                  // the one to look at
  friend void PrintTo(const ZeroWidthCase& c, std::ostream* os) { *os << c.name; }
};

class ZeroWidthScreen : public ::testing::TestWithParam<ZeroWidthCase> {};

// A screen of no width is a black frame of at least one dot in every
// output, the run ends with the program's own exit code, and no temporary
// is left behind.
TEST_P(ZeroWidthScreen, IsABlackFrameAndTheExitCodeStands) {
  const ZeroWidthCase& c = GetParam();
  Scratch s;
  s.write("ZEROW.EXE", zeroWidthProgram(c.crtcIndex));
  std::vector<std::string> command{"run", "ZEROW.EXE", "--adapter", c.adapter};
  command.insert(command.end(), c.outputs.begin(), c.outputs.end());
  const RunResult r = s.showpic(command);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<format::RgbImage> images;
  if (c.file.ends_with(".gif")) {
    for (GifFrame& f : readGif(s.path(c.file).string())) images.push_back(std::move(f.image));
    ASSERT_GE(images.size(), 2u) << "the text screen, the graphics screen, then nothing";
    images.erase(images.begin(), images.end() - 1);
  } else {
    images.push_back(format::decodePng(s.read(c.file)).rgb);
  }
  EXPECT_GE(images.back().width, 1);
  EXPECT_GE(images.back().height, 1);
  EXPECT_TRUE(allBlack(images.back()));
  for (const std::string& name : s.files()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

INSTANTIATE_TEST_SUITE_P(
    AnyOutput, ZeroWidthScreen,
    ::testing::Values(
        ZeroWidthCase{"CgaRecord", "cga", 0x3D4, {"--record", "z.gif"}, "z.gif"},
        ZeroWidthCase{"CgaRecordFourThree", "cga", 0x3D4, {"--record", "z.gif", "--four-three"}, "z.gif"},
        ZeroWidthCase{"CgaScreenshotAtExit", "cga", 0x3D4, {"--screenshot", "z.png", "--at-exit"}, "z.png"},
        ZeroWidthCase{"CgaAtFourThree", "cga", 0x3D4, {"--at", "1.2s=z.png", "--four-three"}, "z.png"},
        ZeroWidthCase{"HerculesRecord", "hercules", 0x3B4, {"--record", "z.gif"}, "z.gif"},
        ZeroWidthCase{"HerculesAt", "hercules", 0x3B4, {"--at", "1.2s=z.png"}, "z.png"},
        ZeroWidthCase{"MdaRecord", "mda", 0x3B4, {"--record", "z.gif"}, "z.gif"},
        ZeroWidthCase{"MdaScreenshotAtExit", "mda", 0x3B4, {"--screenshot", "z.png", "--at-exit"}, "z.png"}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::cli::testing
