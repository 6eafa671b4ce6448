// `showpic make` as a user runs it: the real binary, real files.
#include <gtest/gtest.h>
#include <algorithm>

#include "format/parse.h"
#include "tests/cli/showpic_runner.h"
#include "tests/make/fixtures.h"
#include "tests/make/sanitizer_build.h"

namespace showpic::make {
namespace {

namespace fs = std::filesystem;
using cli::testing::fileText;
using cli::testing::RunResult;
using cli::testing::showpic;
using files::testing::ScratchDir;
using testing::FileType;

format::ParsedPicture parsed(const fs::path& p) { return cli::testing::parsedFile(p); }

std::vector<std::uint8_t> png(int w, int h) { return testing::encodeImage(testing::gradient(w, h), FileType::Png); }

TEST(MakeCommand, RefusesBrokenAndHostileImagesAndLeavesNothing) {
  const std::vector<std::uint8_t> good = png(40, 30);
  const std::string garbage = "plain words, nothing an image decoder could use at all";
  const struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"truncated PNG", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "damaged or truncated"},
      {"PNG of no pixels", testing::pngClaiming(0, 0), "no pixels"},
      {"PNG claiming 60000 x 60000", testing::pngClaiming(60000, 60000), "too large"},
      {"garbage", {garbage.begin(), garbage.end()}, "not an image"},
      {"empty file", {}, "is empty"},
      {"truncated PCX", {0x0A, 0x05, 0x01, 0x08, 0, 0}, "PCX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir dir;
    testing::writeFile((dir.path() / "in.img").string(), c.bytes);
    const RunResult r = showpic(dir, {"make", "in.img", "-o", "OUT.EXE"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("in.img"), std::string::npos) << r.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.img"});
  }
}

TEST(MakeCommand, RefusesBadCommandLines) {
  const struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"in.png", "-o", "O.EXE", "--size", "0x5"}, 2, "width is 0"},
      {{"in.png", "-o", "O.EXE", "--size", "640by480"}, 2, "WIDTHxHEIGHT"},
      {{"in.png", "-o", "O.EXE", "--size", "32761x2"}, 2, "32760"},
      {{"in.png", "-o", "O.EXE", "--size", "64x64", "--bits", "5"}, 2, "--bits"},
      {{"in.png", "-o", "O.EXE", "--bits", "4"}, 2, "--size"},
      {{"in.png", "-o", "O.EXE", "--target", "vga256", "--size", "64x64"}, 2, "excludes"},
      {{"in.png", "-o", "O.EXE", "--target", "amiga"}, 2, "amiga"},
      {{"in.png", "-o", "O.EXE", "--colors", "300"}, 2, "from 2 to 256"},
      {{"in.png", "-o", "O.EXE", "--target", "cga", "--colors", "4"}, 2, "exactly 2 colours"},
      {{"in.png", "-o", "O.EXE", "--fit", "squash"}, 2, "squash"},
      {{"in.png", "-o", "O.EXE", "--dither", "random"}, 2, "random"},
      {{"in.png", "-o", "O.EXE", "--encoding", "lzw"}, 2, "lzw"},
      {{"in.png", "-o", "O.EXE", "--background", "purpel"}, 2, "purpel"},
      {{"in.png", "-o", "O.EXE", "--resample", "cubic"}, 2, "cubic"},
      {{"in.png", "-o", "O.EXE", "--source-aspect", "4x3"}, 2, "--source-aspect"},
      {{"in.png", "in.png", "-o", "O.EXE"}, 2, "directory"},
      {{"in.png"}, 2, "--output"},
      {{"-o", "O.EXE"}, 2, "inputs"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"make"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    const ScratchDir dir;
    testing::writeFile((dir.path() / "in.png").string(), png(8, 8));
    const RunResult r = showpic(dir, args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.png"});
  }
}

TEST(MakeCommand, MakesThePictureForEachTarget) {
  enum Stored { Either, Raw, RunLength };
  const struct Case {
    std::vector<std::string> args;
    int width, height, bits;
    Stored stored;
  } cases[] = {
      {{}, 320, 200, 8, Either},
      {{"--target", "svga256", "--encoding", "rle"}, 640, 480, 8, RunLength},
      {{"-t", "vga16", "--encoding", "raw"}, 640, 480, 4, Raw},
      {{"--target", "ega16", "--encoding", "rle"}, 640, 350, 4, RunLength},
      {{"--target", "cga", "--dither", "none"}, 640, 200, 1, Either},
      {{"--target", "hercules", "--fit", "cover"}, 720, 348, 1, Either},
      {{"--size", "100x30", "--bits", "3", "--colors", "5", "--background", "#336699"}, 100, 30, 3, Either},
      {{"--size", "33x7", "--encoding", "auto"}, 33, 7, 8, Either},
  };
  const ScratchDir dir;
  testing::writeFile((dir.path() / "in.png").string(), png(64, 48));
  for (const Case& c : cases) {
    std::vector<std::string> args = {"make", "in.png", "-o", "OUT.EXE", "--force"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const RunResult r = showpic(dir, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const format::ParsedPicture p = parsed(dir.path() / "OUT.EXE");
    EXPECT_EQ(p.header.width, c.width);
    EXPECT_EQ(p.header.height, c.height);
    EXPECT_EQ(p.header.bitsPerPixel, c.bits);
    if (c.stored != Either) {
      EXPECT_EQ(p.header.isRunLength(), c.stored == RunLength);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OUT.EXE", "in.png"}));
  }
}

TEST(MakeCommand, BarsTakeTheBackgroundAsColourZero) {
  // The screen beyond a smaller picture shows pixel value 0: it should be
  // the colour of the bars.
  const ScratchDir dir;
  testing::writeFile((dir.path() / "in.png").string(), png(64, 64));
  const RunResult r = showpic(dir, {"make", "in.png", "-o", "OUT.EXE", "-t", "vga16", "--background", "#336699"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const format::ParsedPicture p = parsed(dir.path() / "OUT.EXE");
  const format::IndexedImage image = format::decodePicture(p);
  EXPECT_EQ(image.at(0, 0), 0);
  EXPECT_EQ(image.at(639, 479), 0);
  EXPECT_NEAR(p.palette[0].r, 0x33, 4);
  EXPECT_NEAR(p.palette[0].g, 0x66, 4);
  EXPECT_NEAR(p.palette[0].b, 0x99, 4);
}

TEST(MakeCommand, WarnsOfFilesTooLargeForDos) {
  const ScratchDir dir;
  testing::writeFile((dir.path() / "in.png").string(), png(64, 64));
  const RunResult big = showpic(dir, {"make", "in.png", "-o", "BIG.EXE", "--size", "1024x768", "--encoding", "raw"});
  EXPECT_EQ(big.exitCode, 0) << big.err;
  ASSERT_TRUE(fs::exists(dir.path() / "BIG.EXE"));
  // The size depends on the viewer image inside: take it from the file.
  const std::string size = std::to_string(fs::file_size(dir.path() / "BIG.EXE"));
  EXPECT_NE(big.err.find("warning: BIG.EXE is " + size + " bytes"), std::string::npos) << big.err;
  const RunResult small = showpic(dir, {"make", "in.png", "-o", "SMALL.EXE", "-t", "svga256", "--encoding", "raw"});
  EXPECT_EQ(small.err, "");
}

// A size no adapter shows all of is made, with a word on what each screen
// keeps; a named target, which its own adapter shows whole, gets none.
TEST(MakeCommand, WarnsWhenNoAdapterShowsAllOfThePicture) {
  const ScratchDir dir;
  testing::writeFile((dir.path() / "in.png").string(), png(64, 64));
  const RunResult wide = showpic(dir, {"make", "in.png", "-o", "WIDE.EXE", "--size", "800x600", "--bits", "8"});
  EXPECT_EQ(wide.exitCode, 0) << wide.err;
  EXPECT_TRUE(fs::exists(dir.path() / "WIDE.EXE"));
  EXPECT_NE(wide.err.find("warning: no adapter shows all of WIDE.EXE: on 320x200x256 its top-left 320x200 only; on "
                          "640x480x256 its top-left 640x480 only\n"),
            std::string::npos)
      << wide.err;
  for (const char* target : {"cga", "hercules", "ega16", "vga16", "vga256", "svga256"}) {
    const RunResult named = showpic(dir, {"make", "in.png", "-o", "NAMED.EXE", "-t", target, "--force"});
    EXPECT_EQ(named.err, "") << target;
  }
}

TEST(MakeCommand, NeverReplacesAFileWithoutForce) {
  const ScratchDir dir;
  testing::writeFile((dir.path() / "in.png").string(), png(16, 16));
  testing::writeFile((dir.path() / "OUT.EXE").string(), {'o', 'l', 'd'});
  RunResult r = showpic(dir, {"make", "in.png", "-o", "OUT.EXE"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
  EXPECT_EQ(fileText(dir.path() / "OUT.EXE"), "old");
  r = showpic(dir, {"make", "in.png", "-o", "OUT.EXE", "--force"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(parsed(dir.path() / "OUT.EXE").header.width, 320);
  r = showpic(dir, {"make", "in.png", "-o", "missing/OUT.EXE"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("directory missing does not exist (--mkdir creates it)"), std::string::npos) << r.err;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OUT.EXE", "in.png"}));
}

TEST(MakeCommand, MakesOneFilePerInputIntoADirectory) {
  const ScratchDir dir;
  fs::create_directory(dir.path() / "out");
  testing::writeFile((dir.path() / "sunset.png").string(), png(30, 20));
  testing::writeFile((dir.path() / "broken.png").string(), {0x89, 'P', 'N', 'G'});
  testing::writeFile((dir.path() / "Mountain view.bmp").string(),
                     testing::encodeImage(testing::noise(9, 9, 2), FileType::Bmp));
  const RunResult r = showpic(dir, {"make", "sunset.png", "broken.png", "Mountain view.bmp", "-o", "out/"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("broken.png"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 of 3 pictures were not made"), std::string::npos) << r.err;
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir.path() / "out")) made.push_back(e.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"MOUNTAIN.EXE", "SUNSET.EXE"}));
  EXPECT_EQ(parsed(dir.path() / "out" / "SUNSET.EXE").header.width, 320);
}

TEST(MakeCommand, NamesABatchForDosAndSaysWhatEachBecame) {
  const ScratchDir dir;
  // Device names, with and without an extension and in any case, and
  // names that collide once cut to eight characters.
  const std::vector<std::string> inputs = {
      "con.png",  "LPT1.png", "Aux.png", "nul.png", "clock$.png", "holiday-photo-1.png", "holiday-photo-2.png",
      "com9.png", "com10.png"};
  for (const std::string& name : inputs) testing::writeFile((dir.path() / name).string(), png(8, 8));
  std::vector<std::string> args = {"make"};
  args.insert(args.end(), inputs.begin(), inputs.end());
  args.insert(args.end(), {"-o", "pics/", "--mkdir"});
  const RunResult r = showpic(dir, args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir.path() / "pics")) made.push_back(e.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"AUX~1.EXE", "CLOCK_.EXE", "COM10.EXE", "COM9~1.EXE", "CON~1.EXE",
                                            "HOLIDAY-.EXE", "HOLIDA~1.EXE", "LPT1~1.EXE", "NUL~1.EXE"}));
  // One line an input, in the order given.
  EXPECT_EQ(r.out.find("con.png -> pics/CON~1.EXE: 320x200"), 0u) << r.out;
  EXPECT_NE(r.out.find("holiday-photo-2.png -> pics/HOLIDA~1.EXE"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), static_cast<long>(inputs.size()));
  EXPECT_EQ(showpic(dir, {"make", "con.png", "-o", "q/", "--mkdir", "--quiet"}).out, "");
}

TEST(MakeCommand, RefusesEveryUnwritableOutputBeforeReadingAnImage) {
  const ScratchDir dir;
  // The broken image would be reported if any image were read.
  testing::writeFile((dir.path() / "a.png").string(), png(8, 8));
  testing::writeFile((dir.path() / "b.png").string(), {'x'});
  RunResult r = showpic(dir, {"make", "a.png", "b.png", "-o", "missing/"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("directory missing does not exist (--mkdir creates it)"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("b.png"), std::string::npos) << r.err;

  fs::create_directory(dir.path() / "out");
  testing::writeFile((dir.path() / "out" / "A.EXE").string(), {'o', 'l', 'd'});
  testing::writeFile((dir.path() / "out" / "B.EXE").string(), {'o', 'l', 'd'});
  r = showpic(dir, {"make", "a.png", "b.png", "-o", "out/"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("2 outputs cannot be written, nothing was made"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("out/A.EXE already exists"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("out/B.EXE already exists"), std::string::npos) << r.err;
  EXPECT_EQ(fileText(dir.path() / "out" / "A.EXE"), "old");

  // An explicit output named as a device, and an output that is the input.
  r = showpic(dir, {"make", "a.png", "-o", "con.exe"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("DOS device CON"), std::string::npos) << r.err;
  r = showpic(dir, {"make", "a.png", "-o", "a.png", "--force"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("a.png is one of the inputs"), std::string::npos) << r.err;
  EXPECT_EQ(testing::readFile(dir.path() / "a.png"), png(8, 8));
}

TEST(MakeCommand, RefusesEndlessAndHugeInputsAtOnce) {
  const ScratchDir dir;
  const RunResult zero = showpic(dir, {"make", "/dev/zero", "-o", "Z.EXE"});
  EXPECT_EQ(zero.exitCode, 1);
  EXPECT_NE(zero.err.find("/dev/zero is more than"), std::string::npos) << zero.err;
  // A sparse file of 3 GB: refused from its size, not read.
  const fs::path sparse = dir.path() / "sparse.png";
  testing::writeFile(sparse.string(), {});
  fs::resize_file(sparse, std::uintmax_t{3} << 30);
  const RunResult big = showpic(dir, {"make", "sparse.png", "-o", "S.EXE"});
  EXPECT_EQ(big.exitCode, 1);
  EXPECT_NE(big.err.find("3221225472 bytes, too large"), std::string::npos) << big.err;
}

using testing::BuiltWithAddressSanitizer;

TEST(MakeCommand, RefusesDecompressionBombsWithLittleMemory) {
  const ScratchDir dir;
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> bombs = {
      {"b.bmp", testing::bmpBomb()},  {"r.bmp", testing::runLengthBmpBomb()}, {"t.tga", testing::tgaBomb()},
      {"j.jpg", testing::jpegBomb()}, {"h.avif", testing::heifBomb()},        {"g.gif", testing::gifCanvasBomb()}};
  // One picture at a time: the bound is what one bomb costs, not what as
  // many workers as the machine has cores take between them (a sanitizer
  // build gives every thread an allocator cache of its own).
  std::vector<std::string> args = {"make", "-o", "out/", "--mkdir", "--jobs", "1"};
  for (const auto& [name, bytes] : bombs) {
    testing::writeFile((dir.path() / name).string(), bytes);
    args.push_back(name);
  }
  const RunResult r = showpic(dir, args);
  // All but the GIF, whose image is its one pixel, are refused.
  EXPECT_NE(r.err.find("5 of 6 pictures were not made"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("h.avif is refused as a decompression bomb"), std::string::npos) << r.err;
  // A decoded 11585 x 11585 image alone would take 400 MB. AddressSanitizer
  // holds freed memory back (its quarantine is 256 MB), so there the peak
  // says nothing about what the program needs.
  if (!BuiltWithAddressSanitizer) {
    EXPECT_LT(r.peakKilobytes, 100 * 1024);
  }
}

// A decoder that aborts the process it runs in (librsvg's panic on a
// convolution of order 22) costs its picture's line, not the batch.
TEST(MakeCommand, ABatchOutlivesADecoderThatCrashes) {
  const ScratchDir dir;
  std::string kernel;
  for (int i = 0; i < 22 * 22; ++i) kernel += "1 ";
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><filter id=\"f\"><feConvolveMatrix "
      "order=\"22\" kernelMatrix=\"" +
      kernel + "\"/></filter><rect width=\"100\" height=\"100\" filter=\"url(#f)\"/></svg>";
  testing::writeFile((dir.path() / "a.png").string(), png(40, 30));
  testing::writeFile((dir.path() / "panic.svg").string(), {svg.begin(), svg.end()});
  testing::writeFile((dir.path() / "z.png").string(), png(30, 40));
  const RunResult r = showpic(dir, {"make", "a.png", "panic.svg", "z.png", "-o", "out/", "--mkdir", "-j", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("showpic make: error: panic.svg cannot be read: its decoder crashed"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("1 of 3 pictures were not made"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("a.png -> out/A.EXE"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("z.png -> out/Z.EXE"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
}

TEST(MakeCommand, SaysHowItFittedTheImage) {
  const ScratchDir dir;
  testing::writeFile((dir.path() / "dos.png").string(), png(320, 200));
  testing::writeFile((dir.path() / "wide.png").string(), png(400, 100));
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      // A picture of the DOS era fills its mode, its pixels not square.
      {{"dos.png"}, "from 320x200; taken over pixel for pixel"},
      {{"dos.png", "-t", "svga256"}, "from 320x200; scaled to 640x400, with bars above and below"},
      {{"wide.png"}, "from 400x100; scaled to 320x67, with bars above and below"},
      {{"wide.png", "--fit", "cover"}, "cropped at the sides"},
      {{"wide.png", "--fit", "stretch"}, "stretched to the screen, out of its shape"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"make", "-o", "OUT.EXE", "--force"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = showpic(dir, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
  }
  const format::IndexedImage image = format::decodePicture(parsed(dir.path() / "OUT.EXE"));
  EXPECT_EQ(image.width, 320);
}

TEST(MakeCommand, TakesTheFrameAskedFor) {
  const ScratchDir dir;
  ASSERT_EQ(std::system(("convert -size 16x16 xc:red xc:blue " + (dir.path() / "anim.gif").string()).c_str()), 0);
  const RunResult second = showpic(dir, {"make", "anim.gif", "-o", "B.EXE", "--page", "2"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const format::ParsedPicture p = parsed(dir.path() / "B.EXE");
  const format::IndexedImage image = format::decodePicture(p);
  EXPECT_EQ(p.palette[image.at(160, 100)], (Rgb{0, 0, 255}));
  const RunResult third = showpic(dir, {"make", "anim.gif", "-o", "C.EXE", "--page", "3"});
  EXPECT_EQ(third.exitCode, 1);
  EXPECT_NE(third.err.find("anim.gif has 2 frames, no frame 3"), std::string::npos) << third.err;
}

TEST(MakeCommand, HelpListsTheTargets) {
  const ScratchDir dir;
  const RunResult r = showpic(dir, {"make", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* word : {"vga256", "svga256", "vga16", "ega16", "cga", "hercules", "--fit", "--force", "--encoding",
                           "--resample", "--source-aspect"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace showpic::make
