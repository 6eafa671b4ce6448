#include "pcsim/video/svga/indexed_ports.h"

#include "pcsim/video/events.h"

namespace pcsim::video::svga {

IndexedPortCard::IndexedPortCard(size_t memoryBytes, PlanarBios::Mode chipMode, uint16_t indexPort, uint8_t indexMask,
                                 std::string registerName)
    : SvgaCard(memoryBytes, std::move(chipMode)),
      indexPort_(indexPort),
      indexMask_(indexMask),
      registerName_(std::move(registerName)) {}

bool IndexedPortCard::ownsPort(uint16_t port) const {
  return port == indexPort_ || port == indexPort_ + 1 || SvgaCard::ownsPort(port);
}

uint8_t IndexedPortCard::in8(uint16_t port) {
  if (port == indexPort_) return indexRead();
  if (port == indexPort_ + 1) return regs_[index_];
  return SvgaCard::in8(port);
}

void IndexedPortCard::out8(uint16_t port, uint8_t value) {
  if (port == indexPort_) {
    index_ = value & indexMask_;
    logPort(port, value, [&] { return registerName_ + " index"; });
    return;
  }
  if (port != indexPort_ + 1) {
    SvgaCard::out8(port, value);
    return;
  }
  logPort(port, value, [&] { return registerName_ + " register " + hex(index_, 2); });
  const uint8_t old = regs_[index_];
  regs_[index_] = kept(index_, value);
  registerWritten(index_, old);
}

}  // namespace pcsim::video::svga
