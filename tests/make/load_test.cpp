#include "make/load.h"

#include <gtest/gtest.h>

#include <string>

#include "make/error.h"
#include "tests/format/test_files.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

using testing::FileType;

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(DecodeImage, ReadsTheLosslessFormatsExactly) {
  const RgbaImage image = testing::noise(13, 7, 3);
  for (FileType type : {FileType::Png, FileType::Bmp, FileType::Tga, FileType::Webp, FileType::Tiff}) {
    SCOPED_TRACE(static_cast<int>(type));
    const RgbaImage decoded = decodeImage(testing::encodeImage(image, type), "x");
    EXPECT_EQ(decoded.width, 13);
    EXPECT_EQ(decoded.height, 7);
    EXPECT_EQ(decoded.pixels, image.pixels);
  }
  const RgbaImage jpeg = decodeImage(testing::encodeImage(testing::solid(16, 8, {200, 40, 90}), FileType::Jpeg), "x");
  EXPECT_EQ(jpeg.width, 16);
  EXPECT_NEAR(jpeg.at(5, 5).r, 200, 4);
  EXPECT_NEAR(jpeg.at(5, 5).g, 40, 4);

  // A 2x1 binary PNM and a 1x1 GIF written by hand.
  const RgbaImage pnm = decodeImage(bytesOf("P6\n2 1\n255\n\x01\x02\x03\xFA\xFB\xFC"), "x");
  EXPECT_EQ(pnm.at(0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(pnm.at(1, 0), (Rgb{0xFA, 0xFB, 0xFC}));
  // Grey PNM, with a comment, in 8 and in 16 bits a sample (the high byte
  // counts), widened to RGB.
  const RgbaImage grey = decodeImage(bytesOf("P5 # grey\n2 1 255\n\x10\xE0"), "x");
  EXPECT_EQ(grey.at(0, 0), (Rgb{0x10, 0x10, 0x10}));
  EXPECT_EQ(grey.at(1, 0), (Rgb{0xE0, 0xE0, 0xE0}));
  const RgbaImage deep = decodeImage(bytesOf(std::string("P5\n3 1\n65535\n\x12\x34\xAB\xCD\x00\xFF", 19)), "x");
  ASSERT_EQ(deep.pixels.size(), 3u * RgbaImage::Channels);
  EXPECT_EQ(deep.at(0, 0), (Rgb{0x12, 0x12, 0x12}));
  EXPECT_EQ(deep.at(1, 0), (Rgb{0xAB, 0xAB, 0xAB}));
  EXPECT_EQ(deep.at(2, 0), (Rgb{0x00, 0x00, 0x00}));
  const RgbaImage deepColour = decodeImage(bytesOf(std::string("P6 1 1 65535 \x01\x02\x03\x04\x05\x06", 19)), "x");
  EXPECT_EQ(deepColour.at(0, 0), (Rgb{0x01, 0x03, 0x05}));
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
      35);
  const RgbaImage g = decodeImage(bytesOf(gif), "x");
  EXPECT_EQ(g.width, 1);
  EXPECT_EQ(g.at(0, 0), (Rgb{255, 0, 0}));
}

// A raw 256-colour PCX of 3x2 pixels (lines padded to 4 bytes) whose
// palette entry i is (i, 255 - i, 7).
std::vector<std::uint8_t> pcx3x2() {
  std::vector<std::uint8_t> pcx(128);
  pcx[0] = 0x0A;  // manufacturer
  pcx[1] = 5;     // version
  pcx[2] = 0;     // raw
  pcx[3] = 8;     // bits per plane
  pcx[8] = 2;     // x max
  pcx[10] = 1;    // y max
  pcx[65] = 1;    // planes
  pcx[66] = 4;    // bytes per line
  for (int v : {10, 200, 0xC5, 0, 3, 4, 5, 0}) pcx.push_back(static_cast<std::uint8_t>(v));
  pcx.push_back(0x0C);
  for (int i = 0; i < 256; ++i)
    for (int c : {i, 255 - i, 7}) pcx.push_back(static_cast<std::uint8_t>(c));
  return pcx;
}

TEST(DecodeImage, ReadsPcxThroughItsPalette) {
  const RgbaImage image = decodeImage(pcx3x2(), "x.pcx");
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.at(0, 0), (Rgb{10, 245, 7}));
  EXPECT_EQ(image.at(1, 0), (Rgb{200, 55, 7}));
  EXPECT_EQ(image.at(2, 0), (Rgb{0xC5, 255 - 0xC5, 7}));
  EXPECT_EQ(image.at(0, 1), (Rgb{3, 252, 7}));
  EXPECT_EQ(image.at(2, 1), (Rgb{5, 250, 7}));
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) EXPECT_EQ(image.pixels[i], 255);

  std::vector<std::uint8_t> cut = pcx3x2();
  cut.resize(131);
  EXPECT_THROW(decodeImage(cut, "x.pcx"), Error);
}

// Every PCX layout of the DOS era, run-length coded, through ImageMagick:
// each pixel the palette colour of its value (the 16-colour header palette
// or the 256-colour one behind the data).
TEST(DecodeImage, ReadsEveryPcxLayout) {
  const format::Palette palette = format::testing::rampPalette();
  const struct {
    const char* name;
    int bitsPerPlane, planes;
  } layouts[] = {{"256 colours", 8, 1},
                 {"16 colours in planes", 1, 4},
                 {"8 colours in planes", 1, 3},
                 {"4 colours packed (CGA)", 2, 1},
                 {"16 colours packed", 4, 1}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.name);
    const format::IndexedImage picture = format::testing::patternImage(19, 5, l.bitsPerPlane * l.planes);
    const RgbaImage image = decodeImage(format::testing::pcxFile(picture, l.bitsPerPlane, l.planes, palette), "p.pcx");
    ASSERT_EQ(image.width, 19);
    ASSERT_EQ(image.height, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 19; ++x) ASSERT_EQ(image.at(x, y), palette[picture.at(x, y)]) << x << "," << y;
  }
}

std::vector<std::uint8_t> pcxOfVersion(std::uint8_t version) {
  std::vector<std::uint8_t> pcx = pcx3x2();
  pcx[1] = version;
  return pcx;
}

const std::string Svg40Mb =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + std::string(40 << 20, ' ') + "</svg>";

// The versions without a palette of their own: PC Paintbrush 2.5 (0), 2.8
// without palette information (3), for Windows (4). Up to 16 colours they
// show in the display's own colours, whatever the header palette holds; a
// 256-colour picture keeps the palette behind its data.
TEST(DecodeImage, ReadsThePcxVersionsWithoutAPalette) {
  const format::Palette palette = format::testing::rampPalette();
  const std::vector<Rgb> cga = {{0, 0, 0}, {0, 170, 170}, {170, 0, 170}, {170, 170, 170}};
  const std::vector<Rgb> ega = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  const std::vector<Rgb> vga(palette.begin(), palette.end());
  const struct {
    const char* name;
    int bitsPerPlane, planes;
    const std::vector<Rgb>& colours;
  } layouts[] = {{"4 colours packed (CGA)", 2, 1, cga},
                 {"8 colours in planes", 1, 3, ega},
                 {"16 colours in planes", 1, 4, ega},
                 {"16 colours packed", 4, 1, ega},
                 {"256 colours", 8, 1, vga}};
  for (const int version : {0, 3, 4})
    for (const auto& l : layouts) {
      SCOPED_TRACE(std::string(l.name) + ", version " + std::to_string(version));
      const format::IndexedImage picture = format::testing::patternImage(19, 5, l.bitsPerPlane * l.planes);
      std::vector<std::uint8_t> pcx = format::testing::pcxFile(picture, l.bitsPerPlane, l.planes, palette);
      pcx[1] = static_cast<std::uint8_t>(version);
      const RgbaImage image = decodeImage(pcx, "p.pcx");
      ASSERT_EQ(image.width, 19);
      ASSERT_EQ(image.height, 5);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 19; ++x) ASSERT_EQ(image.at(x, y), l.colours[picture.at(x, y)]) << x << "," << y;
    }
  // Two colours: as version 5 shows them.
  const format::IndexedImage picture = format::testing::patternImage(19, 5, 1);
  std::vector<std::uint8_t> pcx = format::testing::pcxFile(picture, 1, 1, palette);
  const RgbaImage asVersion5 = decodeImage(pcx, "p.pcx");
  for (const int version : {0, 3, 4}) {
    pcx[1] = static_cast<std::uint8_t>(version);
    EXPECT_EQ(decodeImage(pcx, "p.pcx").pixels, asVersion5.pixels) << "version " << version;
  }
}

TEST(DecodeImage, RefusesBrokenAndHostileFiles) {
  const std::vector<std::uint8_t> png = testing::encodeImage(testing::noise(40, 30, 1), FileType::Png);
  const std::vector<std::uint8_t> bmp = testing::encodeImage(testing::noise(4, 4, 1), FileType::Bmp);
  const std::vector<std::uint8_t> jpeg = testing::encodeImage(testing::noise(64, 64, 1), FileType::Jpeg);
  std::vector<std::uint8_t> bmpHuge = bmp;
  bmpHuge[18] = bmpHuge[19] = bmpHuge[20] = 0xFF;  // width 16,777,215
  bmpHuge[22] = bmpHuge[23] = 0x7F;                // height 32,639

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "is empty"},
      {"garbage", bytesOf("this is not a picture at all, just words"), "not an image"},
      {"PNG signature only", {png.begin(), png.begin() + 8}, "damaged or truncated"},
      {"PNG cut in its data", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, "damaged or truncated"},
      {"PNG of width 0", testing::pngClaiming(0, 10), "no pixels"},
      {"PNG of height 0", testing::pngClaiming(10, 0), "no pixels"},
      {"PNG claiming 100000 x 100000", testing::pngClaiming(100000, 100000), "too large"},
      {"PNG claiming 16384 x 8193", testing::pngClaiming(16384, 8193), "too large"},
      // libvips read a taller one as a single pixel.
      {"PNM of 1 x 10000001", bytesOf("P5 1 10000001 255\n"), "1x10000001 pixels, too large"},
      {"BMP claiming a huge size", bmpHuge, "too large"},
      {"PNG claiming more pixels than it holds", testing::pngClaiming(300, 200), "damaged"},
      // The decoder would hand these back with heap contents as pixels.
      {"PNM one sample short", bytesOf("P6\n2 1\n255\n\x01\x02\x03\xFA\xFB"), "damaged or truncated"},
      {"16-bit PNM one byte short", bytesOf("P5\n2 1\n65535\n\x01\x02\x03"), "damaged or truncated"},
      {"PNM with no samples", bytesOf("P5 300 200 255\n"), "damaged or truncated"},
      // libvips's own parser reads past the text to find sizes; 5x8888888
      // pixels of nothing took 5 s.
      {"PNM whose size is not in digits", bytesOf("P1\nPu5\n8888888#>84\x17"), "size in digits"},
      {"PNM signature without white space", bytesOf("P1\x12Pu5\n8888888\x17"), "size in digits"},
      {"Floating-point PNM", bytesOf("PF\n1 1\n-1.0\n\0\0\0\0\0\0\0\0\0\0\0\0"), "floating-point"},
      {"ASCII PNM one sample short", bytesOf("P3 2 1 255 1 2 3 4 5"), "damaged or truncated"},
      // libvips's ASCII reader did not return from either (found by fuzzing).
      {"ASCII PNM with a letter among its samples", bytesOf("P1 1 2\n1z0"),
       "neither a digit nor white space, at byte 8"},
      {"PNM whose height runs into a letter", bytesOf("P1\n1 2z2\n10"), "size in digits"},
      {"PNM whose comment holds a NUL", bytesOf(std::string("P4 #\0\f\n1 1\n\x80", 12)),
       "comment at byte 3 holds a control byte, at byte 4"},
      {"PNM whose comment ends at a lone carriage return", bytesOf("P4 #a\r1 1\n\x80"), "holds a control byte"},
      {"PNM whose comment runs to the end", bytesOf("P5 2 # no end"), "runs to the end of the file"},
      // Sizes of more digits than a 64-bit number holds, named as written.
      {"PNM of 20-digit width", bytesOf("P6\n12345678901234567890 2\n255\nabc"),
       "12345678901234567890x2 pixels, too large"},
      {"PNM of 30-digit height", bytesOf("P5 1 123456789012345678901234567890 255 a"),
       "1x123456789012345678901234567890"},
      // Decompression bombs: refused from their headers and lengths.
      {"70-byte BMP of 11585 x 11585", testing::bmpBomb(), "11585x11585 pixels, which 16 bytes of data cannot hold"},
      {"run-length BMP of 11585 x 11585", testing::runLengthBmpBomb(), "cannot hold"},
      {"38-byte TGA of 11585 x 11585", testing::tgaBomb(), "cannot hold"},
      {"JPEG of 64 x 64 claiming 11585 x 11585", testing::jpegBomb(), "cannot hold"},
      {"PCX of version 1", pcxOfVersion(1), "cannot be read as a PCX file: its version is 1"},
      {"JPEG cut short", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3)}, "damaged"},
      // A progressive JPEG is decoded with all its coefficients in memory
      // (840 MB for this size, where its baseline form takes 55 MB).
      {"progressive JPEG of 11585 x 11585", testing::progressiveJpegBomb(),
       "progressive JPEG of 11585x11585 pixels, too large to load: its decoder would hold 384 MB"},
      // HEIF and JPEG XL are decoded whole: the bound is on their coded
      // data, which padding does not add to (3.3 GB and 6.6 GB were taken
      // by such files of 11585 x 11585).
      {"AVIF of 2048 x 2048 padded with a free box", testing::paddedHeif(testing::plainAvif(2048, 8, false), 1500),
       "bytes of coded image (of 1500 in the file), fewer than a picture of that size takes (at least 1024)"},
      {"JPEG XL of 2048 x 2048 padded with an XML box", testing::paddedJxl(2048, 1500),
       "bytes of coded image (of 1500 in the file), fewer than a picture of that size takes (at least 1024)"},
      // Below 2^24 pixels there was no bound (a 4095 x 4095 one took 445 MB).
      {"12-bit AVIF of 2048 x 2048 with alpha", testing::plainAvif(2048, 12, true), "decompression bomb"},
      // Parsed whole before it is drawn.
      {"gzip SVG of 40 MB", testing::gzipped(Svg40Mb), "is an SVG of more than 32 MB once inflated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      decodeImage(c.bytes, "pic.png");
      ADD_FAILURE() << "decoded";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_NE(message.find("pic.png"), std::string::npos) << message;
    }
  }
}

TEST(DecodeImage, TakesAGifCanvasAsItsImage) {
  // The screen size a GIF claims is not allocated: the image is its frame.
  const RgbaImage image = decodeImage(testing::gifCanvasBomb(), "canvas.gif");
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.height, 1);
}

}  // namespace
}  // namespace showpic::make
