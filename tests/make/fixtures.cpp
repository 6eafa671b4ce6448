#include "tests/make/fixtures.h"

#include <vips/vips8>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include <zlib.h>
#include <random>
#include <span>
#include <stdexcept>
#include "make/load.h"

namespace showpic::make::testing {
namespace {

void put(RgbaImage& image, int x, int y, Rgb c, std::uint8_t alpha = 255) {
  std::uint8_t* p = &image.pixels[image.offset(x, y)];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = alpha;
}

RgbaImage blank(int width, int height) {
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * RgbaImage::Channels)};
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// 24-bit BMP, rows bottom up, each padded to a whole 32-bit word.
std::vector<std::uint8_t> bmp(const RgbaImage& image) {
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.width) * 3 + 3) / 4 * 4;
  constexpr std::uint32_t HeaderBytes = 14 + 40;
  std::vector<std::uint8_t> out = {'B', 'M'};
  putLittleEndian(out, HeaderBytes + rowBytes * static_cast<std::uint32_t>(image.height), 4);
  putLittleEndian(out, 0, 4);
  putLittleEndian(out, HeaderBytes, 4);
  for (std::uint32_t v : {40u, static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height)})
    putLittleEndian(out, v, 4);
  putLittleEndian(out, 1, 2);   // planes
  putLittleEndian(out, 24, 2);  // bits a pixel
  for (int i = 0; i < 6; ++i) putLittleEndian(out, 0, 4);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = image.at(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.resize(out.size() + rowBytes - static_cast<std::size_t>(image.width) * 3);
  }
  return out;
}

// 32-bit true-colour TGA, rows bottom up (the format's default origin).
std::vector<std::uint8_t> tga(const RgbaImage& image) {
  constexpr std::uint8_t TrueColour = 2, Depth = 32, AlphaBits = 8;
  std::vector<std::uint8_t> out = {0, 0, TrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  putLittleEndian(out, static_cast<std::uint32_t>(image.width), 2);
  putLittleEndian(out, static_cast<std::uint32_t>(image.height), 2);
  out.insert(out.end(), {Depth, AlphaBits});
  for (int y = image.height - 1; y >= 0; --y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[image.offset(x, y)];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  return out;
}

// libvips marks its JPEG XL writer unfit for untrusted data, which the
// loader's start shuts; the tests write their own images with it.
void allowJxlWriter() { vips_operation_block_set("VipsForeignSaveJxl", FALSE); }

std::vector<std::uint8_t> savedByVips(const RgbaImage& image, const char* suffix) {
  if (VIPS_INIT("showpic-tests") != 0) throw std::runtime_error("cannot start libvips");
  vips::VImage v = vips::VImage::new_from_memory(const_cast<std::uint8_t*>(image.pixels.data()), image.pixels.size(),
                                                 image.width, image.height, RgbaImage::Channels, VIPS_FORMAT_UCHAR);
  // Written without alpha where the writer takes none (JPEG), or none of
  // four bands (libjxl, libheif's lossless AV1).
  const std::string type = suffix;
  if (type.starts_with(".jpg") || type.starts_with(".jxl") || type.starts_with(".avif"))
    v = v.extract_band(0, vips::VImage::option()->set("n", 3))
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  allowJxlWriter();
  void* data = nullptr;
  std::size_t size = 0;
  v.write_to_buffer(suffix, &data, &size, vips::VImage::option()->set("strip", true));
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> out(bytes, bytes + size);
  g_free(data);
  return out;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

RgbaImage solid(int width, int height, Rgb colour, std::uint8_t alpha) {
  RgbaImage image = blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put(image, x, y, colour, alpha);
  return image;
}

RgbaImage gradient(int width, int height) {
  RgbaImage image = blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto r = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      const auto g = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      put(image, x, y, {r, g, static_cast<std::uint8_t>((r + g) / 2)});
    }
  return image;
}

RgbaImage noise(int width, int height, unsigned seed) {
  RgbaImage image = blank(width, height);
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random() & 0xFF);
  return image;
}

RgbaImage stripes(int width, int height, const std::vector<Rgb>& colours, int stripe) {
  RgbaImage image = blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put(image, x, y, colours[static_cast<std::size_t>(x / stripe) % colours.size()]);
  return image;
}

std::vector<std::uint8_t> encodeImage(const RgbaImage& image, FileType type) {
  switch (type) {
    case FileType::Png: return savedByVips(image, ".png");
    case FileType::Bmp: return bmp(image);
    case FileType::Tga: return tga(image);
    case FileType::Jpeg: return savedByVips(image, ".jpg[Q=95]");
    case FileType::Webp: return savedByVips(image, ".webp[lossless]");
    case FileType::Tiff: return savedByVips(image, ".tif[compression=deflate]");
    case FileType::Avif: return savedByVips(image, ".avif[lossless]");
    case FileType::Jxl: return savedByVips(image, ".jxl[lossless]");
  }
  throw std::runtime_error("cannot encode test image");
}

std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = encodeImage(solid(1, 1, {1, 2, 3}), FileType::Png);
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more
  // bytes of fields, then the CRC over type and fields.
  constexpr std::size_t Type = 12, Width = 16, Height = 20, Crc = 29, CrcSpan = 17;
  putBigEndian(png, Width, width);
  putBigEndian(png, Height, height);
  putBigEndian(png, Crc, crc32(&png[Type], CrcSpan));
  return png;
}

namespace {

constexpr std::uint32_t BombSide = 11585;

std::vector<std::uint8_t> bmpHeader(std::uint16_t bits, std::uint32_t compression, std::uint32_t pixelOffset) {
  std::vector<std::uint8_t> out = {'B', 'M'};
  putLittleEndian(out, 70, 4);
  putLittleEndian(out, 0, 4);
  putLittleEndian(out, pixelOffset, 4);
  for (std::uint32_t v : {40u, BombSide, BombSide}) putLittleEndian(out, v, 4);
  putLittleEndian(out, 1, 2);
  putLittleEndian(out, bits, 2);
  putLittleEndian(out, compression, 4);
  for (int i = 0; i < 5; ++i) putLittleEndian(out, 0, 4);
  return out;
}

}  // namespace

std::vector<std::uint8_t> bmpBomb() {
  std::vector<std::uint8_t> out = bmpHeader(24, 0, 54);
  out.resize(70, 0x7F);
  return out;
}

std::vector<std::uint8_t> runLengthBmpBomb() {
  // Two colours of palette, then runs of 255 pixels and an end of bitmap.
  std::vector<std::uint8_t> out = bmpHeader(8, 1, 62);
  out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0, 255, 1, 255, 1, 0, 1});
  return out;
}

std::vector<std::uint8_t> tgaBomb() {
  // Run-length true colour, 24 bits: packets of 128 equal pixels.
  std::vector<std::uint8_t> out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  putLittleEndian(out, BombSide, 2);
  putLittleEndian(out, BombSide, 2);
  out.insert(out.end(), {24, 0});
  while (out.size() < 38) out.insert(out.end(), {0xFF, 0x20, 0x40, 0x60});
  out.resize(38);
  return out;
}

namespace {

// The JPEG with its frame header rewritten to claim 11585 x 11585.
std::vector<std::uint8_t> withClaimedJpegSize(std::vector<std::uint8_t> jpeg) {
  // The frame header: FF C0, its length, the sample precision, then the
  // height and width, most significant byte first.
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      for (std::size_t at : {i + 5, i + 7}) {
        jpeg[at] = static_cast<std::uint8_t>(BombSide >> 8);
        jpeg[at + 1] = static_cast<std::uint8_t>(BombSide & 0xFF);
      }
      return jpeg;
    }
  throw std::runtime_error("no frame header in the test JPEG");
}

}  // namespace

std::vector<std::uint8_t> jpegBomb() {
  return withClaimedJpegSize(encodeImage(solid(64, 64, {90, 90, 90}), FileType::Jpeg));
}

namespace {

vips::VImage plainGrey(int side, bool alpha) {
  if (VIPS_INIT("showpic-tests") != 0) throw std::runtime_error("cannot start libvips");
  vips::VImage grey = (vips::VImage::black(side, side) + 128).cast(VIPS_FORMAT_UCHAR);
  grey = grey.bandjoin(grey).bandjoin(grey);
  if (alpha) grey = grey.bandjoin(grey.extract_band(0));
  return grey.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

std::vector<std::uint8_t> bytesOf(void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> out(bytes, bytes + size);
  g_free(data);
  return out;
}

// An ISO base media box: its size, its type, its body.
std::vector<std::uint8_t> box(const char (&type)[5], std::span<const std::uint8_t> body) {
  std::vector<std::uint8_t> out;
  const auto size = static_cast<std::uint32_t>(8 + body.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(size >> shift));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(type[i]));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

std::vector<std::uint8_t> plainAvif(int side, int bits, bool alpha) {
  void* data = nullptr;
  std::size_t size = 0;
  plainGrey(side, alpha)
      .write_to_buffer(".avif", &data, &size, vips::VImage::option()->set("bitdepth", bits)->set("effort", 0));
  return bytesOf(data, size);
}

std::vector<std::uint8_t> heifBomb() { return plainAvif(8000, 8, false); }

std::vector<std::uint8_t> paddedHeif(std::vector<std::uint8_t> heif, std::size_t bytes) {
  append(heif, box("free", std::vector<std::uint8_t>(bytes - heif.size() - 8)));
  return heif;
}

std::vector<std::uint8_t> paddedJxl(int side, std::size_t bytes) {
  void* data = nullptr;
  std::size_t size = 0;
  allowJxlWriter();
  plainGrey(side, false).write_to_buffer(".jxl", &data, &size, vips::VImage::option()->set("effort", 3));
  const std::vector<std::uint8_t> codestream = bytesOf(data, size);
  std::vector<std::uint8_t> jxl = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  append(jxl, box("ftyp", std::vector<std::uint8_t>{'j', 'x', 'l', ' ', 0, 0, 0, 0, 'j', 'x', 'l', ' '}));
  append(jxl, box("jxlc", codestream));
  append(jxl, box("xml ", std::vector<std::uint8_t>(bytes - jxl.size() - 8, ' ')));
  return jxl;
}

std::vector<std::uint8_t> plainTiledTiff(int side) {
  void* data = nullptr;
  std::size_t size = 0;
  plainGrey(side, false)
      .write_to_buffer(".tif", &data, &size,
                       vips::VImage::option()
                           ->set("tile", true)
                           ->set("tile_width", 1024)
                           ->set("tile_height", 1024)
                           ->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE));
  return bytesOf(data, size);
}

std::vector<std::uint8_t> progressiveJpegBomb() {
  return withClaimedJpegSize(savedByVips(solid(64, 64, {90, 90, 90}), ".jpg[interlace]"));
}

std::vector<std::uint8_t> gzipped(const std::string& text) {
  z_stream z{};
  // 16 + 15: a gzip stream, with the largest window.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("cannot start zlib");
  std::vector<std::uint8_t> out(deflateBound(&z, text.size()));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<std::uint8_t> gifCanvasBomb() {
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  putLittleEndian(gif, 11000, 2);
  putLittleEndian(gif, 12000, 2);
  gif.insert(gif.end(), {0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, ';'});
  return gif;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RgbaImage readImage(const std::filesystem::path& path) { return decodeImage(readFile(path), path.string()); }

}  // namespace showpic::make::testing
