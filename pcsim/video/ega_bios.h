// The EGA's BIOS: modes 3, 6 and 10h on an enhanced colour display and the
// INT 10h functions up to 13h; later functions return unchanged.
#pragma once

#include "pcsim/video/planar_bios.h"

namespace pcsim::video {

class EgaBios : public PlanarBios {
 public:
  explicit EgaBios(PlanarCard& card) : PlanarBios(card) {}
  void call(BiosRegs& regs) override;

 protected:
  const Mode* findMode(uint8_t number) const override;
  bool biosHasMode(uint8_t number) const override;
};

}  // namespace pcsim::video
