#include "pcsim/dos_loader.h"

#include <algorithm>
#include <array>
#include <string>

#include "format/exe_header.h"
#include "format/hex.h"
#include "format/layout.h"

namespace pcsim::dos {

using memory_map::linear;
using memory_map::SegmentBytes;
namespace layout = showpic::layout;
using showpic::format::printed;

namespace {

constexpr uint8_t Int = 0xCD, Retf = 0xCB, CarriageReturn = 0x0D;
constexpr uint8_t McbLast = 'Z';
constexpr int FcbNameBytes = 11;
constexpr int HandleSlots = 20;
// Handles 0-4 are standard input, output, error, auxiliary and printer.
constexpr std::array<uint8_t, 5> StandardHandles{0x01, 0x01, 0x01, 0x00, 0x02};
constexpr uint8_t ClosedHandle = 0xFF;
// The environment: variables, an empty string, a count of 1 and the
// program's own path.
constexpr char EnvironmentText[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0\0\x01\0C:\\PROGRAM.EXE";
constexpr std::string_view Environment{EnvironmentText, sizeof EnvironmentText};
constexpr uint32_t ComStackBytes = 2;
constexpr uint16_t ComEntry = 0x100;

[[noreturn]] void fail(const std::string& why) { throw LoadError(why); }

uint16_t word(std::span<const uint8_t> f, size_t at) { return static_cast<uint16_t>(f[at] | (f[at + 1] << 8)); }

void buildPsp(Bus& bus, uint16_t psp, uint16_t memoryEnd, std::string_view tail) {
  if (tail.size() > MaxTail)
    fail(printed("the command tail has %zu characters; DOS allows at most %zu", tail.size(), MaxTail));
  const uint32_t base = linear(psp, 0);
  for (uint32_t i = 0; i < PspParagraphs * 16u; ++i) bus.hostWrite8(base + i, 0);
  // The memory control block in front of the program's block.
  const uint32_t mcb = linear(static_cast<uint16_t>(psp - 1), 0);
  bus.hostWrite8(mcb, McbLast);
  bus.hostWrite16(mcb + 1, psp);
  bus.hostWrite16(mcb + 3, static_cast<uint16_t>(memoryEnd - psp));

  bus.hostWrite8(base + PspExitCall, Int);
  bus.hostWrite8(base + PspExitCall + 1, ExitVector);
  bus.hostWrite16(base + PspMemoryEnd, memoryEnd);
  bus.hostWrite16(base + PspParent, psp);
  for (int i = 0; i < HandleSlots; ++i)
    bus.hostWrite8(base + PspHandles + i,
                   i < static_cast<int>(StandardHandles.size()) ? StandardHandles[i] : ClosedHandle);
  bus.hostWrite16(base + PspEnvironment, EnvironmentSegment);
  bus.hostWrite16(base + PspHandleCount, HandleSlots);
  bus.hostWrite16(base + PspHandlePointer, PspHandles);
  bus.hostWrite16(base + PspHandlePointer + 2, psp);
  const std::array<uint8_t, 3> dosCall{Int, DosVector, Retf};
  bus.hostWrite(base + PspDosCall, dosCall);
  for (uint16_t fcb : {PspFcb1, PspFcb2})
    for (int i = 0; i < FcbNameBytes; ++i) bus.hostWrite8(base + fcb + 1 + i, ' ');
  bus.hostWrite8(base + PspTailLength, static_cast<uint8_t>(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i)
    bus.hostWrite8(base + PspTail + static_cast<uint32_t>(i), static_cast<uint8_t>(tail[i]));
  bus.hostWrite8(base + PspTail + static_cast<uint32_t>(tail.size()), CarriageReturn);

  for (size_t i = 0; i < Environment.size(); ++i)
    bus.hostWrite8(linear(EnvironmentSegment, 0) + static_cast<uint32_t>(i), static_cast<uint8_t>(Environment[i]));
}

uint32_t kilobytes(uint32_t paragraphs) { return (paragraphs * 16 + 1023) / 1024; }

}  // namespace

LoadedProgram loadExe(Bus& bus, std::span<const uint8_t> f, std::string_view tail) {
  if (f.size() < 2 || word(f, layout::ExeFieldSignature) != layout::ExeSignature) {
    if (f.size() < 2) fail(printed("not an MZ executable: the file has only %zu bytes", f.size()));
    fail(printed("not an MZ executable: it starts with %02X %02X, not \"MZ\"", f[0], f[1]));
  }
  if (f.size() < layout::ExeFixedHeaderBytes)
    fail(printed("truncated MZ header: %zu bytes, the fixed fields need %u", f.size(), layout::ExeFixedHeaderBytes));

  const showpic::format::ExeHeader h = showpic::format::readExeFields(f);
  const uint32_t relocations = h.relocations;
  const uint32_t headerBytes = h.headerParagraphs * 16u;
  const uint32_t minExtra = h.minExtra;
  const uint32_t maxExtra = std::max(h.maxExtra, h.minExtra);
  const uint32_t relocationTable = h.relocationTable;

  if (h.pages == 0) fail("the MZ header declares an empty program (0 pages)");
  if (h.lastPageBytes >= layout::ExePageBytes)
    fail(printed("the MZ header's last-page byte count %u is not below %u", h.lastPageBytes, layout::ExePageBytes));
  const auto declared = static_cast<uint32_t>(h.declaredFileBytes());
  if (declared > f.size())
    fail(printed("truncated: the MZ header declares %u bytes, the file has %zu", declared, f.size()));
  if (headerBytes < layout::ExeFixedHeaderBytes || headerBytes > declared)
    fail(printed("the MZ header's size of %u bytes does not fit a %u-byte executable", headerBytes, declared));
  if (relocations && relocationTable + relocations * 4 > declared)
    fail(printed("the relocation table (%u entries at %u) runs past the end of the executable", relocations,
                 relocationTable));

  const uint32_t imageBytes = declared - headerBytes;
  const uint32_t imageParagraphs = (imageBytes + 15) / 16;
  const uint32_t available = MemoryEndSegment - ProgramSegment;
  const uint32_t needed = PspParagraphs + imageParagraphs + minExtra;
  if (needed > available)
    fail(printed("the program needs %u KB of memory, this machine has %u KB free", kilobytes(needed),
                 kilobytes(available)));
  const uint32_t allocated = std::min(available, PspParagraphs + imageParagraphs + maxExtra);

  const uint16_t loadSegment = ProgramSegment + PspParagraphs;
  const uint32_t loadBase = linear(loadSegment, 0);
  bus.hostWrite(loadBase, f.subspan(headerBytes, imageBytes));
  for (uint32_t i = 0; i < relocations; ++i) {
    const uint32_t entry = relocationTable + i * 4;
    const uint32_t at = linear(word(f, entry + 2), word(f, entry));
    if (at + 2 > imageBytes)
      fail(printed("relocation %u points at image offset %u, outside the %u-byte image", i, at, imageBytes));
    bus.hostWrite16(loadBase + at, static_cast<uint16_t>(bus.hostRead16(loadBase + at) + loadSegment));
  }
  buildPsp(bus, ProgramSegment, static_cast<uint16_t>(ProgramSegment + allocated), tail);

  LoadedProgram p;
  p.psp = ProgramSegment;
  p.entry = {static_cast<uint16_t>(loadSegment + h.initialCs), static_cast<uint16_t>(h.initialIp)};
  p.stack = {static_cast<uint16_t>(loadSegment + h.initialSs), static_cast<uint16_t>(h.initialSp)};
  p.imageBegin = linear(ProgramSegment, 0);
  p.imageEnd = loadBase + imageBytes + minExtra * 16;
  p.stackBegin = linear(p.stack.segment, 0);
  p.stackEnd = p.stackBegin + (p.stack.offset ? p.stack.offset : SegmentBytes);
  return p;
}

LoadedProgram loadCom(Bus& bus, std::span<const uint8_t> f, std::string_view tail) {
  const size_t maxBytes = SegmentBytes - ComEntry - ComStackBytes;
  if (f.size() > maxBytes)
    fail(printed("a .COM program can have at most %zu bytes, this one has %zu", maxBytes, f.size()));
  const uint32_t base = linear(ProgramSegment, 0);
  bus.hostWrite(base + ComEntry, f);
  buildPsp(bus, ProgramSegment, MemoryEndSegment, tail);
  // The stack starts with a zero word, so that a RET ends the program
  // through the INT 20h at PSP:0000.
  const uint16_t sp = static_cast<uint16_t>(SegmentBytes - ComStackBytes);
  bus.hostWrite16(base + sp, 0);

  LoadedProgram p;
  p.psp = ProgramSegment;
  p.entry = {ProgramSegment, ComEntry};
  p.stack = {ProgramSegment, sp};
  p.imageBegin = p.stackBegin = base;
  p.imageEnd = p.stackEnd = base + SegmentBytes;
  return p;
}

}  // namespace pcsim::dos
