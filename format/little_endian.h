// Bounds-checked little-endian access to byte buffers. A read or write
// outside the buffer throws FormatError naming what was being accessed, so
// a short or hostile file can never be read past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "format/picture.h"

namespace showpic::format {

inline void requireBytes(std::span<const uint8_t> bytes, size_t offset, size_t count, const char* what) {
  if (offset > bytes.size() || bytes.size() - offset < count)
    throw FormatError(std::string("the file ends before ") + what);
}

inline unsigned readLe16(std::span<const uint8_t> bytes, size_t offset, const char* what) {
  requireBytes(bytes, offset, 2, what);
  return static_cast<unsigned>(bytes[offset] | bytes[offset + 1] << 8);
}

inline int readLe16Signed(std::span<const uint8_t> bytes, size_t offset, const char* what) {
  return static_cast<int16_t>(static_cast<uint16_t>(readLe16(bytes, offset, what)));
}

inline void writeLe16(std::span<uint8_t> bytes, size_t offset, unsigned value) {
  requireBytes(bytes, offset, 2, "a 16-bit field being written");
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

}  // namespace showpic::format
