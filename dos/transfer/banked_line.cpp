#include "transfer/banked_line.h"

#include "display/bank_switch.h"
#include "transfer/line.h"

namespace viewer {

void transferBankedLine(FarAddress& source, const BankedRowEntry& entry) {
  selectBank(entry.bank);
  transferLine(source, {{entry.offset, viewerState.geometry.videoSegment}, entry.crossesBank != 0});
}

}  // namespace viewer
