// Decoding in a child process: the image comes back as the loader in
// process fits it, refusals keep their words, and a decoder that crashes,
// runs away or takes too much memory becomes one error naming the file
// and the reason. This test program is its own decoder: started with the
// child's argument, it runs the child's side.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "format/png.h"
#include "make/decoder_server.h"
#include "make/error.h"
#include "make/load.h"
#include "make/load_contained.h"
#include "tests/make/fixtures.h"
#include "tests/make/sanitizer_build.h"

namespace showpic::make {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::string svg(int side, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" +
         std::to_string(side) + "\">" + body + "</svg>";
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

FitRequest vga() { return {*findTarget("vga256"), Fit::Contain, {10, 20, 30}}; }

using testing::BuiltWithAddressSanitizer;

// A limit of one second keeps the runaway cases short.
const DecodeLimits Quick{1, std::uint64_t{300} << 20};

TEST(ContainedDecode, HandsBackTheImageAsFittedInProcess) {
  const std::vector<std::uint8_t> png = testing::encodeImage(testing::gradient(400, 100), testing::FileType::Png);
  const FittedSource contained = fitContained(png, "wide.png", 0, vga(), Quick);
  EXPECT_EQ(contained.sourceWidth, 400);
  EXPECT_EQ(contained.sourceHeight, 100);
  const RgbaImage inProcess = fitImage(ImageSource::open(png, "wide.png"), vga().target, Fit::Contain, {10, 20, 30});
  ASSERT_EQ(contained.fitted.width, 320);
  ASSERT_EQ(contained.fitted.height, 200);
  EXPECT_EQ(contained.fitted.pixels, inProcess.pixels);
}

// The child starts libvips without its loadable modules where a loader of
// libvips's own reads the file: every format must still find its reader.
TEST(ContainedDecode, ReadsEveryFormatWithOrWithoutTheLibrarysModules) {
  using testing::FileType;
  const RgbaImage image = testing::gradient(40, 25);
  for (const FileType type : {FileType::Png, FileType::Jpeg, FileType::Webp, FileType::Tiff, FileType::Bmp,
                              FileType::Tga, FileType::Avif, FileType::Jxl}) {
    SCOPED_TRACE(static_cast<int>(type));
    const FittedSource contained = fitContained(testing::encodeImage(image, type), "picture", 0, vga(), Quick);
    EXPECT_EQ(contained.sourceWidth, 40);
    EXPECT_EQ(contained.sourceHeight, 25);
  }
  EXPECT_EQ(
      fitContained(bytesOf(svg(30, "<rect width=\"30\" height=\"30\"/>")), "box.svg", 0, vga(), Quick).sourceHeight,
      30);
}

// Where no other thread runs the child is a copy of this process, else a
// new start of the program: either way the image comes back and a crash
// is named. (ctest runs each test in a process of its own, so the first
// round is a copy's: nothing in this process has started a thread yet.)
TEST(ContainedDecode, ContainsTheDecoderWhetherOrNotOtherThreadsRun) {
  // Made without libvips, which starts threads of its own.
  format::RgbImage gradient(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      gradient.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128};
  const std::vector<std::uint8_t> png = format::encodeRgbPng(gradient);
  const std::vector<std::uint8_t> crashing =
      bytesOf(svg(100, "<filter id=\"f\"><feConvolveMatrix order=\"22\" kernelMatrix=\"" + repeated("1 ", 484) +
                           "\"/></filter><rect width=\"100\" height=\"100\" fill=\"red\" filter=\"url(#f)\"/>"));
  std::vector<RgbaImage> fitted;
  for (const bool besideAnotherThread : {false, true}) {
    SCOPED_TRACE(besideAnotherThread ? "beside another thread" : "alone");
    std::promise<void> done;
    std::thread other;
    if (besideAnotherThread) other = std::thread([finished = done.get_future()] { finished.wait(); });
    fitted.push_back(fitContained(png, "small.png", 0, vga(), Quick).fitted);
    try {
      fitContained(crashing, "crash.svg", 0, vga(), Quick);
      ADD_FAILURE() << "decoded";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("crash.svg cannot be read: its decoder crashed"), std::string::npos)
          << e.what();
    }
    done.set_value();
    if (other.joinable()) other.join();
  }
  const RgbaImage inProcess = fitImage(ImageSource::open(png, "small.png"), vga().target, Fit::Contain, {10, 20, 30});
  for (const RgbaImage& image : fitted) EXPECT_EQ(image.pixels, inProcess.pixels);
}

// A batch's workers hand their images to the server's children from
// several threads at once: each image comes back to its own caller, and a
// crash, a runaway and a memory hog are each named as fitContained names
// them.
TEST(ContainedDecode, ADecoderServersChildrenKeepTheSameLimits) {
  // Made without libvips, which starts threads of its own: the server is
  // made while this process runs one thread.
  format::RgbImage gradient(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      gradient.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128};
  const DecoderServer server;
  ASSERT_TRUE(server.started());
  struct Case {
    std::vector<std::uint8_t> file;
    const char* outcome;  // empty: the image comes back
    bool boundByMemory = false;
  };
  std::vector<Case> cases = {
      {format::encodeRgbPng(gradient), ""},
      {bytesOf(svg(100, "<filter id=\"f\"><feConvolveMatrix order=\"22\" kernelMatrix=\"" + repeated("1 ", 484) +
                            "\"/></filter><rect width=\"100\" height=\"100\" fill=\"red\" filter=\"url(#f)\"/>")),
       "its decoder crashed"},
      {bytesOf(svg(4000,
                   "<filter id=\"t\"><feTurbulence baseFrequency=\"0.01\" numOctaves=\"100000\"/></filter>"
                   "<rect width=\"4000\" height=\"4000\" filter=\"url(#t)\"/>")),
       "took too long"},
      {bytesOf(svg(100, "<text y=\"50\">" + repeated("AB ", 700000) + "</text>")), "needed too much memory", true},
  };
  std::vector<std::string> outcomes(cases.size());
  std::vector<RgbaImage> images(cases.size());
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (BuiltWithAddressSanitizer && cases[i].boundByMemory) continue;
    workers.emplace_back([&, i] {
      try {
        images[i] = server.fit(cases[i].file, "picture " + std::to_string(i), 0, vga(), Quick).fitted;
      } catch (const Error& e) {
        outcomes[i] = e.what();
      }
    });
  }
  for (std::thread& w : workers) w.join();
  const std::vector<std::uint8_t> png = cases.front().file;
  const RgbaImage inProcess = fitImage(ImageSource::open(png, "small.png"), vga().target, Fit::Contain, {10, 20, 30});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    if (BuiltWithAddressSanitizer && cases[i].boundByMemory) continue;
    if (std::string(cases[i].outcome).empty()) {
      EXPECT_EQ(outcomes[i], "");
      EXPECT_EQ(images[i].pixels, inProcess.pixels);
    } else {
      EXPECT_EQ(outcomes[i].find("picture " + std::to_string(i) + " cannot be read: "), 0u) << outcomes[i];
      EXPECT_NE(outcomes[i].find(cases[i].outcome), std::string::npos) << outcomes[i];
    }
  }
}

TEST(ContainedDecode, PassesTheLoadersRefusalOn) {
  try {
    fitContained(bytesOf("plain words, no picture"), "words.png", 0, vga(), Quick);
    ADD_FAILURE() << "decoded";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), "words.png");
    EXPECT_NE(std::string(e.what()).find("words.png is not an image that can be read"), std::string::npos) << e.what();
  }
}

TEST(ContainedDecode, TurnsARunawayDecoderIntoOneError) {
  const std::string circle = "<circle cx=\"500\" cy=\"500\" r=\"400\" fill=\"red\" fill-opacity=\"0.5\"/>";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* reason;
    bool boundByMemory = false;  // only the address-space limit stops it
  };
  std::vector<Case> cases = {
      // librsvg 2.54 panics ("Data storage buffer dimension mismatch")
      // and aborts.
      {"feConvolveMatrix of order 22",
       bytesOf(svg(100, "<filter id=\"f\"><feConvolveMatrix order=\"22\" kernelMatrix=\"" + repeated("1 ", 484) +
                            "\"/></filter><rect width=\"100\" height=\"100\" fill=\"red\" filter=\"url(#f)\"/>")),
       "its decoder crashed"},
      // Runs past 120 s uncontained.
      {"feTurbulence of 100000 octaves",
       bytesOf(svg(4000,
                   "<filter id=\"t\"><feTurbulence baseFrequency=\"0.01\" numOctaves=\"100000\"/></filter>"
                   "<rect width=\"4000\" height=\"4000\" filter=\"url(#t)\"/>")),
       "took too long"},
      // 2 MB of text: 5.7 GB uncontained.
      {"2 MB of text", bytesOf(svg(100, "<text y=\"50\">" + repeated("AB ", 700000) + "</text>")),
       "needed too much memory", true},
      // 27 s and 1.14 GB uncontained, from 110 KB.
      {"500,000 translucent circles, gzip-compressed", testing::gzipped(svg(1000, repeated(circle, 500000))),
       "needed too much memory", true},
      // Past 120 s and 1.46 GB uncontained, from 601 bytes; cairo's
      // allocations fail and librsvg says only that drawing failed.
      {"500,000 characters of text, gzip-compressed",
       testing::gzipped(svg(100, "<text y=\"50\">" + std::string(500000, 'A') + "</text>")), "cannot be read", true},
  };
  // A sanitizer build has no address-space limit (its shadow memory takes
  // terabytes of it): what is bounded by memory alone is not run there.
  // 326 MB uncontained; made here in 1 s, by libvips, whose threads then
  // run beside the last case's child (the others are copies of this
  // process, the last a new start of it).
  if (!BuiltWithAddressSanitizer)
    cases.push_back({"tiled deflate TIFF of 11585 x 11585", {}, "needed too much memory", true});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (BuiltWithAddressSanitizer && c.boundByMemory) continue;
    if (c.file.empty()) c.file = testing::plainTiledTiff(11585);
    const auto start = std::chrono::steady_clock::now();
    try {
      fitContained(c.file, "hostile.img", 0, vga(), Quick);
      ADD_FAILURE() << "decoded";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find("hostile.img "), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  }
}

}  // namespace
}  // namespace showpic::make

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == showpic::make::ContainedDecodeArgument)
    return showpic::make::runContainedDecode();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
