#include "display/banked_rows.h"

#include "viewer/state.h"

namespace viewer {
namespace {

constexpr uint16_t LastFlaggedDistance = 0xFFFE;
constexpr uint16_t MaxGranularityShift = 6;  // 64 KB windows in 1 KB units

}  // namespace

void buildBankedRowTable(uint16_t rows, uint16_t bytesPerRow) {
  const uint16_t crossingFrom = static_cast<uint16_t>(LastFlaggedDistance - bytesPerRow);
  for (uint16_t row = 0; row < rows; ++row) {
    const uint32_t linear = static_cast<uint32_t>(row) * bytesPerRow;
    BankedRowEntry& entry = viewerState.rowTable.banked[row];
    entry.offset = static_cast<uint16_t>(linear);
    entry.bank = static_cast<uint8_t>(linear >> 16);
    entry.crossesBank = entry.offset >= crossingFrom;
  }
}

uint16_t computeGranularityShift(uint16_t winSize, uint16_t winGranularity) {
  // A BIOS that reports no granularity gets no shift (and no division).
  if (winGranularity == 0) return 0;
  const uint16_t quotient = static_cast<uint16_t>(winSize / winGranularity);
  for (uint16_t shift = 1; shift <= MaxGranularityShift; ++shift)
    if (quotient == 1u << shift) return shift;
  return 0;
}

}  // namespace viewer
