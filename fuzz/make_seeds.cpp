// Writes the starting inputs of every fuzz target into DIR/<target>/:
// small valid files of each kind the target reads, and a few that stop
// short, so that the fuzzer begins from inputs that reach deep into the
// readers. Usage: showpic_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "format/png.h"
#include "tests/format/test_files.h"
#include "tests/make/fixtures.h"

namespace {

namespace F = showpic::format;
namespace M = showpic::make;
using Bytes = std::vector<std::uint8_t>;

// A short stand-in viewer keeps the picture seeds small; the readers do not
// look inside the viewer's code.
constexpr std::size_t SeedViewerBytes = 0x340;

void write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
}

Bytes firstBytes(const Bytes& bytes, std::size_t count) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

void pictureSeeds(const std::filesystem::path& dir) {
  for (int bits : {1, 2, 3, 4, 8})
    for (auto [encoding, tag] : {std::pair{F::EncodingChoice::Raw, "raw"}, {F::EncodingChoice::RunLength, "rle"}}) {
      std::string name = std::to_string(bits) + "bit_" + tag;
      Bytes file = F::testing::composedFile(F::testing::patternImage(21, 6, bits), bits, encoding, SeedViewerBytes);
      write(dir, name, file);
      if (bits == 4) write(dir, name + "_short", firstBytes(file, file.size() - 7));
    }
}

void pcxSeeds(const std::filesystem::path& dir) {
  struct Layout {
    const char* name;
    int bitsPerPlane, planes;
  };
  for (Layout l : {Layout{"256_colours", 8, 1}, Layout{"16_colours_planar", 1, 4}, Layout{"8_colours_planar", 1, 3},
                   Layout{"two_colours", 1, 1}, Layout{"4_colours_packed", 2, 1}, Layout{"16_colours_packed", 4, 1}}) {
    int bits = l.bitsPerPlane * l.planes;
    write(dir, std::string(l.name) + ".pcx",
          F::testing::pcxFile(F::testing::patternImage(19, 5, bits), l.bitsPerPlane, l.planes,
                              F::testing::rampPalette()));
  }
}

Bytes pnm(const char* magic, int width, int height, int channels) {
  std::string head = std::string(magic) + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  Bytes out(head.begin(), head.end());
  for (int i = 0; i < width * height * channels; ++i) out.push_back(static_cast<std::uint8_t>(i * 37));
  return out;
}

// A 2 x 2 GIF with a four-colour table, written out by hand: header,
// screen descriptor, colour table, image descriptor, LZW data, trailer.
const Bytes Gif = {'G', 'I', 'F', '8',  '9',  'a', 2, 0, 2, 0, 0x81, 0, 0, 0, 0, 0, 0xFF, 0,    0,    0, 0xFF,
                   0,   0,   0,   0xFF, 0x2C, 0,   0, 0, 0, 2, 0,    2, 0, 0, 2, 3, 0x84, 0x1D, 0x05, 0, 0x3B};

void imageSeeds(const std::filesystem::path& dir) {
  M::RgbaImage picture = M::testing::gradient(7, 5);
  write(dir, "gradient.png", M::testing::encodeImage(picture, M::testing::FileType::Png));
  write(dir, "gradient.bmp", M::testing::encodeImage(picture, M::testing::FileType::Bmp));
  write(dir, "gradient.tga", M::testing::encodeImage(picture, M::testing::FileType::Tga));
  write(dir, "gradient.jpg", M::testing::encodeImage(picture, M::testing::FileType::Jpeg));
  write(dir, "gradient.webp", M::testing::encodeImage(picture, M::testing::FileType::Webp));
  write(dir, "gradient.tif", M::testing::encodeImage(picture, M::testing::FileType::Tiff));
  write(dir, "colours.ppm", pnm("P6", 3, 2, 3));
  write(dir, "grey.pgm", pnm("P5", 3, 2, 1));
  write(dir, "tiny.gif", Gif);
  write(dir, "huge_claim.png", M::testing::pngClaiming(1u << 20, 1u << 20));
  pcxSeeds(dir);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string svg(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
         "height=\"30\" viewBox=\"0 0 40 30\">" +
         body + "</svg>";
}

// Drawings that reach into librsvg's parts: shapes and paint servers,
// text, references, clipping and masks, and the filter primitives
// (among them the ones that cost the most: turbulence, convolution,
// lighting), plain and gzip-compressed.
void svgSeeds(const std::filesystem::path& dir) {
  const std::string shapes =
      svg("<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" "
          "stop-color=\"blue\"/></linearGradient></defs><rect width=\"40\" height=\"30\" fill=\"url(#g)\"/>"
          "<circle cx=\"20\" cy=\"15\" r=\"9\" fill=\"yellow\" fill-opacity=\"0.5\"/>"
          "<path d=\"M0 0 L40 30 Q20 0 0 30z\" stroke=\"black\" stroke-dasharray=\"2 1\"/>");
  write(dir, "shapes.svg", text(shapes));
  write(dir, "shapes.svgz", M::testing::gzipped(shapes));
  write(dir, "text.svg",
        text(svg("<text x=\"2\" y=\"20\" font-size=\"12\">DOS <tspan fill=\"red\">pc</tspan></text>")));
  write(dir, "references.svg",
        text(svg("<defs><clipPath id=\"c\"><circle cx=\"20\" cy=\"15\" r=\"10\"/></clipPath><mask id=\"m\">"
                 "<rect width=\"20\" height=\"30\" fill=\"white\"/></mask><pattern id=\"p\" width=\"4\" "
                 "height=\"4\" patternUnits=\"userSpaceOnUse\"><rect width=\"2\" height=\"2\"/></pattern>"
                 "<g id=\"s\"><rect width=\"9\" height=\"9\" fill=\"url(#p)\"/></g></defs>"
                 "<use xlink:href=\"#s\" x=\"3\" clip-path=\"url(#c)\" mask=\"url(#m)\"/>")));
  const std::string target = "<rect width=\"40\" height=\"30\" fill=\"green\" filter=\"url(#f)\"/>";
  const std::pair<const char*, const char*> filters[] = {
      {"blur", "<feGaussianBlur stdDeviation=\"2\"/>"},
      {"turbulence", "<feTurbulence baseFrequency=\"0.1\" numOctaves=\"3\"/>"},
      {"convolution", "<feConvolveMatrix order=\"3\" kernelMatrix=\"0 1 0 1 -4 1 0 1 0\"/>"},
      {"lighting", "<feDiffuseLighting><fePointLight x=\"5\" y=\"5\" z=\"9\"/></feDiffuseLighting>"},
      {"morphology", "<feMorphology radius=\"2\"/><feOffset dx=\"3\"/><feComposite operator=\"xor\"/>"},
  };
  for (const auto& [name, primitive] : filters)
    write(dir, std::string("filter_") + name + ".svg",
          text(svg("<filter id=\"f\">" + std::string(primitive) + "</filter>" + target)));
}

// HEIF/AVIF at the depths and with the alpha libheif decodes; JPEG XL bare,
// in its container and with padding boxes.
void heifJxlSeeds(const std::filesystem::path& dir) {
  const M::RgbaImage picture = M::testing::gradient(7, 5);
  write(dir, "gradient.avif", M::testing::encodeImage(picture, M::testing::FileType::Avif));
  write(dir, "grey_10bit_alpha.avif", M::testing::plainAvif(16, 10, true));
  write(dir, "grey_padded.avif", M::testing::paddedHeif(M::testing::plainAvif(16, 8, false), 600));
  write(dir, "gradient.jxl", M::testing::encodeImage(picture, M::testing::FileType::Jxl));
  write(dir, "grey_container.jxl", M::testing::paddedJxl(16, 200));
}

// PNGs as showpic writes them (indexed at every depth, RGB) and as other
// programs do (RGB with alpha), and one cut short.
void pngSeeds(const std::filesystem::path& dir) {
  const F::Palette palette = F::testing::rampPalette();
  for (int bits : {1, 2, 4, 8}) {
    const std::vector<F::Rgb> entries(palette.begin(), palette.begin() + (1 << bits));
    write(dir, "indexed_" + std::to_string(bits) + "bit.png",
          F::encodeIndexedPng(F::testing::patternImage(9, 4, bits), entries, bits));
  }
  F::RgbImage rgb(7, 5);
  for (std::size_t i = 0; i < rgb.pixels.size(); ++i)
    rgb.pixels[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                     static_cast<std::uint8_t>(i * 29)};
  const Bytes rgbPng = F::encodeRgbPng(rgb);
  write(dir, "rgb.png", rgbPng);
  write(dir, "rgb_short.png", firstBytes(rgbPng, rgbPng.size() - 20));
  write(dir, "rgba.png", M::testing::encodeImage(M::testing::gradient(7, 5), M::testing::FileType::Png));
}

Bytes lengthThen(unsigned length, Bytes codes) {
  codes.insert(codes.begin(), {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)});
  return codes;
}

void runLengthSeeds(const std::filesystem::path& dir) {
  write(dir, "runs_and_bytes", lengthThen(5, {0xC3, 0x11, 0x22, 0xC2, 0x33}));
  write(dir, "overshoot", lengthThen(4, {0xFF, 0x7E, 0x01}));
  write(dir, "high_values", lengthThen(3, {0xC1, 0xC0, 0xC1, 0xFF, 0xC1, 0xC5}));
  write(dir, "stops_short", lengthThen(80, {0xC9, 0x00, 0x10}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  try {
    std::filesystem::path dir = argv[1];
    pictureSeeds(dir / "picture_file");
    pictureSeeds(dir / "cli_commands");
    imageSeeds(dir / "image_file");
    runLengthSeeds(dir / "run_length_line");
    pngSeeds(dir / "png_file");
    svgSeeds(dir / "svg_file");
    heifJxlSeeds(dir / "heif_jxl_file");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "showpic_fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
