#include "make/load.h"

#include <stb_image.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <algorithm>
#include <array>
#include <vector>

#include "format/pcx.h"
#include "make/error.h"

namespace showpic::make {
namespace {

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw Error("cannot read " + path + ": it is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Error("cannot read " + path + ": " + std::strerror(errno));
  return bytes;
}

struct Dimensions {
  std::int64_t width = 0, height = 0;
};

std::uint32_t bigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

std::uint32_t littleEndian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

bool startsWith(std::span<const std::uint8_t> b, std::string_view magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin(),
                                                [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; });
}

// The size a PNG, GIF or BMP header claims, read here because the decoder's
// own probe refuses sizes it cannot decode without saying that it was the
// size: a user should hear that the image is empty or too large, not that
// it is of an unknown kind.
std::optional<Dimensions> claimedDimensions(std::span<const std::uint8_t> b) {
  // PNG: signature, IHDR chunk length and type, then width and height.
  constexpr std::size_t PngWidth = 16, PngHeight = 20;
  // GIF: signature and version, then the logical screen's 16-bit size.
  constexpr std::size_t GifWidth = 6, GifHeight = 8;
  // BMP: file header, info header size, then signed 32-bit width and height
  // (a negative height means rows stored top down).
  constexpr std::size_t BmpWidth = 18, BmpHeight = 22;
  if (startsWith(b, "\x89PNG\r\n\x1a\n") && b.size() >= PngHeight + 4 && startsWith(b.subspan(12), "IHDR"))
    return Dimensions{bigEndian32(b, PngWidth), bigEndian32(b, PngHeight)};
  if ((startsWith(b, "GIF87a") || startsWith(b, "GIF89a")) && b.size() >= GifHeight + 2)
    return Dimensions{littleEndian(b, GifWidth, 2), littleEndian(b, GifHeight, 2)};
  if (startsWith(b, "BM") && b.size() >= BmpHeight + 4) {
    const auto height = static_cast<std::int32_t>(littleEndian(b, BmpHeight, 4));
    return Dimensions{static_cast<std::int32_t>(littleEndian(b, BmpWidth, 4)), height < 0 ? -std::int64_t{height} : height};
  }
  return std::nullopt;
}

void checkDimensions(std::int64_t width, std::int64_t height, const std::string& name) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) throw Error(name + " has no pixels (" + size + ")");
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxSourcePixels)
    throw Error(name + " is " + size + " pixels, too large to load (at most " + std::to_string(MaxSourcePixels) +
                " pixels)");
}

// PCX files start with the manufacturer byte 0x0A, a version (0, 2, 3, 4
// or 5) and the encoding (0 raw, 1 run-length).
constexpr std::uint8_t PcxManufacturer = 0x0A;
constexpr std::array<std::uint8_t, 5> PcxVersions = {0, 2, 3, 4, 5};
constexpr std::uint8_t PcxMaxEncoding = 1;

bool looksLikePcx(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == PcxManufacturer &&
         std::find(PcxVersions.begin(), PcxVersions.end(), b[1]) != PcxVersions.end() && b[2] <= PcxMaxEncoding;
}

RgbaImage decodePcx(std::span<const std::uint8_t> bytes, const std::string& name) {
  format::PcxPicture pcx;
  try {
    pcx = format::readPcx(bytes);
  } catch (const format::PcxError& e) {
    throw Error(name + ": " + e.what());
  }
  RgbaImage image{pcx.image.width, pcx.image.height, {}};
  image.pixels.reserve(pcx.image.pixels.size() * RgbaImage::Channels);
  for (std::uint8_t v : pcx.image.pixels) {
    const Rgb c = pcx.palette[v];
    image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, 255});
  }
  return image;
}

std::string reason() {
  const char* why = stbi_failure_reason();
  return why ? why : "unknown reason";
}

// Binary PNM (P5 grey, P6 colour): the decoder hands back its buffer
// unfilled when the file stops short (the picture would show whatever the
// heap held), so the length is checked first. The header is the magic,
// width, height and maximum value, separated by white space or comments,
// then one white space byte before the samples.
bool isBinaryPnm(std::span<const std::uint8_t> b) { return startsWith(b, "P5") || startsWith(b, "P6"); }

bool pnmHoldsItsPixels(std::span<const std::uint8_t> b, std::uint64_t pixels, int channels) {
  constexpr int HeaderNumbers = 3;
  constexpr unsigned MaxByteSample = 255;
  std::size_t i = 2;
  unsigned long long maxValue = 0;
  for (int field = 0; field < HeaderNumbers; ++field) {
    while (i < b.size() && (std::isspace(b[i]) || b[i] == '#'))
      if (b[i] == '#')
        while (i < b.size() && b[i] != '\n' && b[i] != '\r') ++i;
      else
        ++i;
    maxValue = 0;
    while (i < b.size() && std::isdigit(b[i])) maxValue = std::min<unsigned long long>(maxValue * 10 + (b[i++] - '0'), 1u << 16);
  }
  const std::uint64_t sampleBytes = maxValue > MaxByteSample ? 2 : 1;
  const std::uint64_t dataStart = i + 1;
  return b.size() >= dataStart && b.size() - dataStart >= pixels * static_cast<std::uint64_t>(channels) * sampleBytes;
}

// One to four channels (grey, grey and alpha, RGB, RGBA) as RGBA.
std::vector<std::uint8_t> toRgba(const stbi_uc* samples, std::uint64_t pixels, int channels) {
  constexpr std::uint8_t Opaque = 255;
  constexpr int Grey = 1, GreyAlpha = 2, Rgb = 3;
  std::vector<std::uint8_t> out;
  out.reserve(pixels * RgbaImage::Channels);
  for (std::uint64_t p = 0; p < pixels; ++p, samples += channels) {
    if (channels == Grey || channels == GreyAlpha)
      out.insert(out.end(), {samples[0], samples[0], samples[0], channels == GreyAlpha ? samples[1] : Opaque});
    else
      out.insert(out.end(), {samples[0], samples[1], samples[2], channels == Rgb ? Opaque : samples[3]});
  }
  return out;
}

// The decoded samples, checked to be as many as the size it reports.
template <typename Sample>
std::span<const Sample> decodedSamples(const Sample* data, const std::string& name, int width, int height, int channels) {
  if (!data) throw Error(name + " is damaged or truncated: " + reason());
  checkDimensions(width, height, name);
  if (channels < 1 || channels > RgbaImage::Channels)
    throw Error(name + " has " + std::to_string(channels) + " colour channels, which cannot be read");
  return {data, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)};
}

std::vector<std::uint8_t> decodeAsRgba(std::span<const std::uint8_t> b, const std::string& name, int& width,
                                       int& height) {
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &width, &height, &channels, 0), stbi_image_free);
  std::span<const stbi_uc> samples = decodedSamples(data.get(), name, width, height, channels);
  return toRgba(samples.data(), samples.size() / static_cast<std::size_t>(channels), channels);
}

// 16-bit PNM samples come back as the file's two bytes, most significant
// first, copied unswapped: the first byte of each is its 8-bit value.
std::vector<std::uint8_t> decodeDeepPnmAsRgba(std::span<const std::uint8_t> b, const std::string& name, int& width,
                                              int& height) {
  int channels = 0;
  std::unique_ptr<stbi_us, void (*)(void*)> data(
      stbi_load_16_from_memory(b.data(), static_cast<int>(b.size()), &width, &height, &channels, 0), stbi_image_free);
  std::span<const stbi_us> samples = decodedSamples(data.get(), name, width, height, channels);
  std::vector<std::uint8_t> narrowed(samples.size());
  const auto* fileBytes = reinterpret_cast<const std::uint8_t*>(samples.data());
  for (std::size_t i = 0; i < narrowed.size(); ++i) narrowed[i] = fileBytes[2 * i];
  return toRgba(narrowed.data(), narrowed.size() / static_cast<std::size_t>(channels), channels);
}

}  // namespace

RgbaImage decodeImage(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) throw Error(name + " is empty");
  // stb_image takes an int length.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw Error(name + " is too large to read (" + std::to_string(bytes.size()) + " bytes)");
  const int length = static_cast<int>(bytes.size());

  if (looksLikePcx(bytes)) return decodePcx(bytes, name);
  if (const auto claimed = claimedDimensions(bytes)) checkDimensions(claimed->width, claimed->height, name);
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
    throw Error(name + " is not an image that can be read (PNG, JPEG, BMP, GIF, TGA, PNM or PCX): " + reason());
  checkDimensions(width, height, name);
  const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);

  if (isBinaryPnm(bytes) && !pnmHoldsItsPixels(bytes, pixels, channels))
    throw Error(name + " is damaged or truncated: its pixel data is shorter than its header says");

  // Decoded in the file's own channels and widened here: the decoder's own
  // widening of 16-bit PNM files reads past its buffer.
  RgbaImage image;
  image.pixels = isBinaryPnm(bytes) && stbi_is_16_bit_from_memory(bytes.data(), length)
                     ? decodeDeepPnmAsRgba(bytes, name, image.width, image.height)
                     : decodeAsRgba(bytes, name, image.width, image.height);
  return image;
}

RgbaImage loadImage(const std::string& path) {
  const std::vector<std::uint8_t> bytes = readFile(path);
  return decodeImage(bytes, path);
}

}  // namespace showpic::make
