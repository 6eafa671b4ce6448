#include "card_program.h"

#include <algorithm>
#include <array>
#include <random>

#include "pcsim/video/card.h"

namespace fuzz_guest {

namespace {

using Rng = std::mt19937_64;

// x86 opcodes of the instructions the programs are made of.
enum : std::uint8_t {
  MovAx = 0xB8,
  MovCx = 0xB9,
  MovDx = 0xBA,
  MovBx = 0xBB,
  MovSi = 0xBE,
  MovDi = 0xBF,
  MovAl = 0xB0,
  OutDxAl = 0xEE,
  OutDxAx = 0xEF,
  InAlDx = 0xEC,
  IncDx = 0x42,
  Int = 0xCD,
  Rep = 0xF3,
  OperandSize = 0x66,
  EsOverride = 0x26,
  Stosb = 0xAA,
  Stosw = 0xAB,
  Movsb = 0xA4,
  Lodsb = 0xAC,
  Cld = 0xFC,
  Std = 0xFD,
  MovSreg = 0x8E,
};
constexpr std::uint8_t ModRmEsAx = 0xC0;
constexpr std::uint8_t VideoVector = 0x10, DosVector = 0x21;
constexpr std::uint16_t TextMode = 0x0003, ExitZero = 0x4C00;

// Segments a block goes to: the video window's, any paragraph inside it,
// and free memory well above the program (at CS + 2000h).
constexpr std::array<std::uint16_t, 3> VideoSegments = {0xA000, 0xB000, 0xB800};
constexpr std::uint16_t FreeMemoryAbove = 0x2000;

// The ports of the cards: the VGA's and the older cards' range, with the
// index/data pairs, and the chips' own.
constexpr std::array<std::uint16_t, 8> IndexPorts = {0x3C4, 0x3CE, 0x3D4, 0x3B4, 0x1CE, 0x3DE, 0x3C8, 0x3C7};
constexpr std::array<std::uint16_t, 8> SinglePorts = {0x3C0, 0x3C2, 0x3C6, 0x3BF, 0x3D8, 0x3CD, 0x3B8, 0x3C3};
constexpr std::array<std::uint16_t, 6> ReadPorts = {0x3DA, 0x3BA, 0x3C1, 0x3CC, 0x3C5, 0x1CF};
constexpr std::array<std::uint8_t, 26> Modes = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0D,
                                                0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x2D, 0x2E, 0x30,
                                                0x53, 0x54, 0x5D, 0x5F, 0x62, 0x6A, 0x7F, 0x93};
// What the machine's BIOSes model.
constexpr std::array<std::uint8_t, 10> PaletteFunctions = {0x00, 0x01, 0x02, 0x03, 0x07, 0x08, 0x10, 0x12, 0x15, 0x17};
constexpr std::array<std::uint8_t, 5> VesaFunctions = {0x00, 0x01, 0x02, 0x03, 0x05};
constexpr std::array<std::uint16_t, 6> VesaModes = {0x0100, 0x0101, 0x4101, 0x0103, 0x0013, 0x8101};
constexpr std::array<std::uint8_t, 10> TextFunctions = {0x01, 0x02, 0x03, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0E, 0x0F};
constexpr std::array<std::uint8_t, 12> ModelledModes = {0x03, 0x06, 0x07, 0x10, 0x12, 0x13,
                                                        0x2E, 0x53, 0x5D, 0x5F, 0x62, 0x83};

template <typename T, size_t N>
T pick(Rng& rng, const std::array<T, N>& values) {
  return values[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}
unsigned between(Rng& rng, unsigned low, unsigned high) {
  return std::uniform_int_distribution<unsigned>(low, high)(rng);
}
std::uint8_t byte(Rng& rng) { return static_cast<std::uint8_t>(between(rng, 0, 0xFF)); }
// A register's value: sometimes an edge (a count of 0, all bits set), the
// values a random byte rarely hits.
constexpr std::array<std::uint8_t, 4> EdgeValues = {0x00, 0x01, 0x7F, 0xFF};
std::uint8_t value(Rng& rng) { return between(rng, 0, 3) ? byte(rng) : pick(rng, EdgeValues); }
std::uint16_t word(Rng& rng) { return static_cast<std::uint16_t>(between(rng, 0, 0xFFFF)); }
// Counts: mostly small, sometimes a whole segment.
std::uint16_t count(Rng& rng) {
  return between(rng, 0, 3) ? static_cast<std::uint16_t>(between(rng, 0, 300)) : word(rng);
}
// Register indexes: mostly the standard ones, sometimes the chips' or any.
std::uint8_t index(Rng& rng) {
  return between(rng, 0, 2) ? static_cast<std::uint8_t>(between(rng, 0, 0x1F)) : byte(rng);
}

class Program {
 public:
  explicit Program(bool anyCall) : wild(anyCall) {}
  // A wild program calls any BIOS function and mode; a tame one only
  // those the machine models, so that it runs to its end.
  const bool wild;
  void op(std::uint8_t b) { code_.push_back(b); }
  void op(std::uint8_t a, std::uint8_t b) { op(a), op(b); }
  void imm16(std::uint8_t opcode, std::uint16_t v) {
    op(opcode, static_cast<std::uint8_t>(v)), op(static_cast<std::uint8_t>(v >> 8));
  }
  void es(std::uint16_t segment) { imm16(MovAx, segment), op(MovSreg, ModRmEsAx); }
  void out(std::uint16_t port, std::uint8_t value) { imm16(MovDx, port), op(MovAl, value), op(OutDxAl); }
  void call(std::uint8_t vector) { op(Int, vector); }
  std::vector<std::uint8_t> take() { return std::move(code_); }

 private:
  std::vector<std::uint8_t> code_;
};

// Where a BIOS call that writes a block may write it.
std::uint16_t blockSegment(Rng& rng) {
  switch (between(rng, 0, 2)) {
    case 0: return pick(rng, VideoSegments);
    case 1: return static_cast<std::uint16_t>(between(rng, 0xA000, 0xBFFF));
    default: return 0;  // free memory: set relative to CS below
  }
}

void setBlockSegment(Rng& rng, Program& p) {
  const std::uint16_t segment = blockSegment(rng);
  if (segment) {
    p.es(segment);
  } else {
    // MOV AX,CS / ADD AX,2000h / MOV ES,AX
    p.op(0x8C, 0xC8), p.imm16(0x05, FreeMemoryAbove), p.op(MovSreg, ModRmEsAx);
  }
}

void randomRegisters(Rng& rng, Program& p) {
  p.imm16(MovBx, word(rng));
  p.imm16(MovCx, count(rng));
  p.imm16(MovDx, word(rng));
  p.imm16(MovDi, word(rng));
}

void portAction(Rng& rng, Program& p) {
  switch (between(rng, 0, 5)) {
    case 0: p.out(static_cast<std::uint16_t>(between(rng, 0x3B0, 0x3DF)), byte(rng)); break;
    case 1: {  // index, then data at the next port
      p.out(pick(rng, IndexPorts), index(rng));
      p.op(IncDx), p.op(MovAl, value(rng)), p.op(OutDxAl);
      break;
    }
    case 2: p.imm16(MovDx, pick(rng, IndexPorts)), p.imm16(MovAx, word(rng)), p.op(OutDxAx); break;
    case 3: p.out(pick(rng, SinglePorts), byte(rng)); break;
    case 4:  // the attribute controller: index and data through one port
      p.out(0x3C0, index(rng)), p.op(MovAl, byte(rng)), p.op(OutDxAl);
      break;
    default:
      p.imm16(MovDx,
              between(rng, 0, 1) ? pick(rng, ReadPorts) : static_cast<std::uint16_t>(between(rng, 0x3B0, 0x3DF)));
      p.op(InAlDx);
      break;
  }
}

void biosAction(Rng& rng, Program& p) {
  switch (between(rng, 0, 3)) {
    case 0: {
      const unsigned which = p.wild ? between(rng, 0, 3) : 0;
      const std::uint8_t mode = which == 0 ? pick(rng, ModelledModes) : which < 3 ? pick(rng, Modes) : byte(rng);
      p.imm16(MovAx, mode);
      break;
    }
    case 1:
      randomRegisters(rng, p);
      setBlockSegment(rng, p);
      p.imm16(MovAx, static_cast<std::uint16_t>(
                         0x1000 | (!p.wild || between(rng, 0, 3) ? pick(rng, PaletteFunctions) : byte(rng))));
      break;
    case 2:
      randomRegisters(rng, p);
      setBlockSegment(rng, p);
      if (between(rng, 0, 1)) p.imm16(MovBx, between(rng, 0, 3) ? pick(rng, VesaModes) : word(rng));
      p.imm16(MovAx, static_cast<std::uint16_t>(
                         0x4F00 | (!p.wild || between(rng, 0, 3) ? pick(rng, VesaFunctions) : between(rng, 0, 0x0A))));
      break;
    default:
      randomRegisters(rng, p);
      setBlockSegment(rng, p);
      p.imm16(MovAx, p.wild && between(rng, 0, 1)
                         ? word(rng)
                         : static_cast<std::uint16_t>((pick(rng, TextFunctions) << 8) | byte(rng)));
      break;
  }
  p.call(VideoVector);
}

void stringAction(Rng& rng, Program& p) {
  p.es(between(rng, 0, 1) ? pick(rng, VideoSegments) : static_cast<std::uint16_t>(between(rng, 0xA000, 0xBFFF)));
  // Within the segment but in wild programs: an element at offset FFFFh
  // or a pointer wrapping is a general protection fault, ending the run.
  const std::uint16_t di = word(rng), cx = count(rng);
  const bool down = between(rng, 0, 5) == 0;
  const unsigned room = (down ? di : 0xFFFFu - di) / 4;
  p.imm16(MovDi, di);
  p.imm16(MovSi, static_cast<std::uint16_t>(between(rng, 0, 0x8000)));
  p.imm16(MovCx, !p.wild || between(rng, 0, 7) ? static_cast<std::uint16_t>(std::min<unsigned>(cx, room)) : cx);
  p.imm16(MovAx, word(rng));
  p.op(down ? Std : Cld);
  switch (between(rng, 0, 4)) {
    case 0: p.op(Rep, Stosb); break;
    case 1: p.op(Rep, Stosw); break;
    case 2: p.op(OperandSize), p.op(Rep, Stosw); break;  // REP STOSD
    case 3: p.op(Rep, Movsb); break;                     // from the program's segment
    default: p.op(Rep, EsOverride), p.op(Lodsb); break;  // REP LODSB ES:
  }
  p.op(Cld);
}

}  // namespace

CardProgram randomCardProgram(std::uint64_t seed) {
  Rng rng(seed);
  const std::vector<std::string> cards = pcsim::cardNames();
  CardProgram out;
  out.adapter = cards[seed % cards.size()];
  out.recorded = seed % 2 == 0;
  Program p(between(rng, 0, 7) == 0);
  out.wild = p.wild;
  out.actions = static_cast<int>(between(rng, 1, 200));
  for (int i = 0; i < out.actions; ++i) {
    switch (between(rng, 0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3: portAction(rng, p); break;
      case 4:
      case 5:
      case 6: biosAction(rng, p); break;
      default: stringAction(rng, p); break;
    }
  }
  // One in four leaves the card as it programmed it, for the screen at
  // the end of the run.
  out.endsInTextMode = between(rng, 0, 3) != 0;
  if (out.endsInTextMode) p.imm16(MovAx, TextMode), p.call(VideoVector);
  p.imm16(MovAx, ExitZero), p.call(DosVector);
  out.com = p.take();
  return out;
}

}  // namespace fuzz_guest
