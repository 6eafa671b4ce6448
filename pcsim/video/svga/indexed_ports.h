// A chip whose extended registers sit behind an index port and the data
// port right after it: ATI at 1CEh/1CFh, Oak at 3DEh/3DFh.
#pragma once

#include <array>
#include <string>

#include "pcsim/video/svga/svga_card.h"

namespace pcsim::video::svga {

class IndexedPortCard : public SvgaCard {
 public:
  bool ownsPort(uint16_t port) const override;
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;

 protected:
  // indexMask: the index bits the chip keeps; registerName names them in
  // the event log ("ATI extended").
  IndexedPortCard(size_t memoryBytes, PlanarBios::Mode chipMode, uint16_t indexPort, uint8_t indexMask,
                  std::string registerName);

  // What the index port reads (the index, and on some chips more).
  virtual uint8_t indexRead() const { return index_; }
  // What a register keeps of a written value (read-only bits stay).
  virtual uint8_t kept(uint8_t /*index*/, uint8_t value) const { return value; }
  // After a data port write has been stored.
  virtual void registerWritten(uint8_t index, uint8_t oldValue) = 0;

  uint8_t& reg(uint8_t index) { return regs_[index]; }
  uint8_t reg(uint8_t index) const { return regs_[index]; }
  uint8_t index() const { return index_; }

 private:
  uint16_t indexPort_;
  uint8_t indexMask_;
  std::string registerName_;
  std::array<uint8_t, 256> regs_{};
  uint8_t index_ = 0;
};

}  // namespace pcsim::video::svga
