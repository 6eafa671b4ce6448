// The adapter codes. For the Super VGA adapters the code is also the BIOS
// mode number of their 640x480 256-colour mode.
#pragma once

#include <stdint.h>

namespace viewer {

enum AdapterCode : int16_t {
  AdapterNone = -1,
  AdapterCga = 1,
  AdapterEga = 3,
  AdapterHercules = 7,
  AdapterVga = 9,
  AdapterTseng = 0x2E,
  AdapterOak = 0x53,
  AdapterTrident = 0x5D,
  AdapterParadise = 0x5F,
  AdapterAti = 0x62,
  AdapterVesa = 0x101,
};

inline bool isSuperVga(AdapterCode adapter) {
  switch (adapter) {
    case AdapterTseng:
    case AdapterOak:
    case AdapterTrident:
    case AdapterParadise:
    case AdapterAti:
    case AdapterVesa:
      return true;
    default:
      return false;
  }
}

}  // namespace viewer
