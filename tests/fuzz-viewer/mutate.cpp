#include "mutate.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

#include "dos/tools/viewer_image.h"
#include "format/codec.h"
#include "format/compose.h"
#include "format/little_endian.h"
#include "pcsim/video/card.h"

namespace fuzz_viewer {

namespace F = showpic::format;
namespace L = showpic::layout;

namespace {

using Rng = std::mt19937_64;

// Header values at the edges of the format and of every screen size.
constexpr std::array<int, 37> EdgeValues = {-32768, -32767, -1000, -2,    -1,    0,     1,    2,   7,   8,
                                            9,      63,     64,    199,   200,   201,   319,  320, 321, 347,
                                            348,    349,    479,   480,   481,   639,   640,  641, 719, 720,
                                            721,    4095,   4096,  32759, 32760, 32761, 32767};
constexpr std::array<int, 18> DepthValues = {-32768, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 31, 32, 33, 32767};
constexpr std::array<unsigned, 6> EncodingValues = {0, 1, 2, 3, 0x8002, 0xFFFF};
constexpr std::array<std::string_view, 22> Switches = {"/CGA", "/EGA", "/VGA", "/HER", "/PAR", "/ATI", "/TRI", "/TNG",
                                                       "/OAK", "/VSA", "/VER", "/DIS", "/W00", "/W01", "/W2",  "/W99",
                                                       "/KEY", "/FAD", "?",    "/w1",  "/",    "/W"};
constexpr std::array<std::string_view, 4> KeyScripts = {"", "enter@0.5s", "x@2s", "ctrl-b@0.1s"};

template <typename T, size_t N>
T pick(Rng& rng, const std::array<T, N>& values) {
  return values[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}
int between(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
uint8_t randomByte(Rng& rng) { return static_cast<uint8_t>(between(rng, 0, 255)); }
int edgeOrRandom(Rng& rng) { return between(rng, 0, 3) ? pick(rng, EdgeValues) : between(rng, -32768, 32767); }

std::vector<uint8_t> validPicture(Rng& rng) {
  constexpr std::array<int, 5> Depths = {1, 2, 3, 4, 8};
  const int bits = pick(rng, Depths);
  const bool large = between(rng, 0, 7) == 0;
  const int width = large ? between(rng, 300, 800) : between(rng, 1, 96);
  const int height = large ? between(rng, 150, 500) : between(rng, 1, 64);
  F::IndexedImage image(width, height);
  const int values = 1 << bits;
  const bool flat = between(rng, 0, 1) == 0;  // long runs, or noise
  for (uint8_t& v : image.pixels) v = static_cast<uint8_t>(flat ? 1 : between(rng, 0, values - 1));
  F::EncodedPicture e =
      F::encodePicture(image, bits, between(rng, 0, 1) ? F::EncodingChoice::RunLength : F::EncodingChoice::Raw);
  F::Palette palette;
  for (F::Rgb& c : palette) c = {randomByte(rng), randomByte(rng), randomByte(rng)};
  return F::compose(showpic::viewerImage(), e.header, palette, e.data);
}

std::span<uint8_t> loadImage(std::vector<uint8_t>& exe) { return std::span(exe).subspan(L::ExeHeaderBytes); }

void setField(std::vector<uint8_t>& exe, unsigned field, int value) {
  F::writeLe16(loadImage(exe), field, static_cast<unsigned>(value) & 0xFFFF);
}

// The executable header's size fields after the file's length changed, so
// that DOS loads exactly what the file holds.
void fitExeHeaderToLength(std::vector<uint8_t>& exe) {
  const size_t size = exe.size();
  F::writeLe16(exe, L::ExeFieldLastPageBytes, static_cast<unsigned>(size % L::ExePageBytes));
  F::writeLe16(exe, L::ExeFieldPages, static_cast<unsigned>((size + L::ExePageBytes - 1) / L::ExePageBytes));
}

// The executable header's fields that say where the program goes in
// memory and where it starts.
constexpr std::array<unsigned, 9> ExeFields = {L::ExeFieldLastPageBytes,    L::ExeFieldPages,
                                               L::ExeFieldHeaderParagraphs, L::ExeFieldMinExtra,
                                               L::ExeFieldMaxExtra,         L::ExeFieldInitialSs,
                                               L::ExeFieldInitialSp,        L::ExeFieldInitialIp,
                                               L::ExeFieldInitialCs};
// Segment and offset values at the edges of memory: 0, the video window,
// the ROMs, the top of the address space, odd and unaligned ones.
constexpr std::array<unsigned, 16> ExeEdgeValues = {0x0000, 0x0001, 0x0002, 0x0010, 0x00FF, 0x0100, 0x7FFF, 0x8000,
                                                    0x9000, 0xA000, 0xB800, 0xC000, 0xE000, 0xF000, 0xFFFE, 0xFFFF};

void damageExecutable(Rng& rng, std::vector<uint8_t>& exe) {
  if (between(rng, 0, 2) == 0) {
    // The entry jump lands anywhere in the image: in the header, the
    // palette, the middle of an instruction, the data, or beyond.
    const unsigned target = between(rng, 0, 1) ? static_cast<unsigned>(between(rng, 0, static_cast<int>(exe.size())))
                                               : static_cast<unsigned>(between(rng, 0, 0xFFFF));
    F::writeLe16(loadImage(exe), L::EntryJumpOffset + 1, (target - L::EntryJumpBytes) & 0xFFFF);
    if (between(rng, 0, 7) == 0) loadImage(exe)[L::EntryJumpOffset] = randomByte(rng);
    return;
  }
  const unsigned field = pick(rng, ExeFields);
  const unsigned value = between(rng, 0, 1) ? pick(rng, ExeEdgeValues) : static_cast<unsigned>(between(rng, 0, 0xFFFF));
  F::writeLe16(exe, field, value);
}

void mutateOnce(Rng& rng, std::vector<uint8_t>& exe, bool& damaged) {
  const size_t dataStart = L::ExeHeaderBytes + L::dataStartFor(static_cast<unsigned>(showpic::viewerImage().size()));
  const size_t dataBytes = exe.size() - dataStart;
  switch (between(rng, 0, 11)) {
    case 0: setField(exe, L::FieldWidth, edgeOrRandom(rng)); break;
    case 1: setField(exe, L::FieldHeight, edgeOrRandom(rng)); break;
    case 2: setField(exe, L::FieldBytesPerLine, edgeOrRandom(rng)); break;
    case 3: setField(exe, L::FieldBitsPerPixel, pick(rng, DepthValues)); break;
    case 4: setField(exe, L::FieldEncoding, static_cast<int>(pick(rng, EncodingValues))); break;
    case 5: setField(exe, L::FieldDataOffset, between(rng, 0, 0xFFFF)); break;
    case 6:  // the data stops short, possibly at once
      exe.resize(dataStart + static_cast<size_t>(between(rng, 0, static_cast<int>(dataBytes))));
      fitExeHeaderToLength(exe);
      break;
    case 7:  // run codes of count 0, which never complete a line
      for (size_t i = dataStart; i + 1 < exe.size(); i += 2) {
        exe[i] = static_cast<uint8_t>(L::RunFlagMask);
        exe[i + 1] = randomByte(rng);
      }
      break;
    case 8:  // damaged bytes anywhere in the data
      for (int n = between(rng, 1, 64); n > 0 && dataBytes > 0; --n)
        exe[dataStart + static_cast<size_t>(between(rng, 0, static_cast<int>(dataBytes) - 1))] = randomByte(rng);
      break;
    case 9:  // more data than the header describes
      for (int n = between(rng, 1, 4096); n > 0; --n) exe.push_back(randomByte(rng));
      fitExeHeaderToLength(exe);
      break;
    case 10:  // palette bytes
      for (int n = between(rng, 1, 32); n > 0; --n)
        loadImage(exe)[L::PaletteOffset + static_cast<size_t>(between(rng, 0, L::PaletteBytes - 1))] = randomByte(rng);
      break;
    case 11:  // the executable header or the entry jump
      damageExecutable(rng, exe);
      damaged = true;
      break;
  }
}

std::string randomTail(Rng& rng) {
  std::string tail;
  for (int n = between(rng, 0, 3); n > 0; --n) tail.append(" ").append(pick(rng, Switches));
  if (between(rng, 0, 9) == 0)
    for (int n = between(rng, 1, 20); n > 0; --n) tail += static_cast<char>(between(rng, 0x20, 0x7E));
  return tail;
}

}  // namespace

HostileInput mutatedInput(std::uint64_t seed) {
  Rng rng(seed);
  HostileInput input;
  input.exe = validPicture(rng);
  for (int n = between(rng, 1, 3); n > 0; --n) mutateOnce(rng, input.exe, input.damagedExecutable);
  const std::vector<std::string> cards = pcsim::cardNames();
  input.adapter = cards[static_cast<size_t>(between(rng, 0, static_cast<int>(cards.size()) - 1))];
  input.tail = randomTail(rng);
  input.keys = std::string(pick(rng, KeyScripts));
  input.recorded = seed % 2 == 0;
  return input;
}

}  // namespace fuzz_viewer
