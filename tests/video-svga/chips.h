// The Super VGA cards under test and how a program drives each one's
// 640x480 256-colour mode and bank register, as the chips' documentation
// describes. Shared by the tests of this folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/video/fake_machine.h"

namespace pcsim::video::svga::testing {

using video::testing::Rig;

struct Chip {
  const char* card;
  // Enters the 640x480x256 mode through the BIOS.
  std::function<void(Rig&)> setMode;
  // Makes the window at A000h show 64 KB bank n for reads and writes.
  std::function<void(Rig&, uint8_t)> selectBank;
};

inline void setBiosMode(Rig& rig, uint8_t mode) { rig.bios(mode); }

inline const Chip Paradise{"paradise", [](Rig& r) { setBiosMode(r, 0x5F); },
                           [](Rig& r, uint8_t n) {
                             r.outIndexed(0x3CE, 0x0F, 0x05);
                             r.outIndexed(0x3CE, 0x09, static_cast<uint8_t>(n << 4));
                           }};
inline const Chip Ati{"ati", [](Rig& r) { setBiosMode(r, 0x62); },
                      [](Rig& r, uint8_t n) {
                        r.out(0x1CE, 0xB2);
                        const uint8_t old = r.in(0x1CF);
                        r.outIndexed(0x1CE, 0xB2, static_cast<uint8_t>((old & 0xE1) | (n << 1)));
                      }};
inline const Chip Trident{"trident", [](Rig& r) { setBiosMode(r, 0x5D); },
                          [](Rig& r, uint8_t n) {
                            r.out(0x3C4, 0x0B);
                            r.in(0x3C5);
                            r.outIndexed(0x3C4, 0x0E, static_cast<uint8_t>(n ^ 0x02));
                          }};
inline const Chip Tseng{"tseng", [](Rig& r) { setBiosMode(r, 0x2E); },
                        [](Rig& r, uint8_t n) {
                          r.out(0x3BF, 0x03);
                          r.out(0x3D8, 0xA0);
                          r.out(0x3CD, static_cast<uint8_t>((n & 0x0F) * 0x11));
                        }};
inline const Chip Oak{"oak", [](Rig& r) { setBiosMode(r, 0x53); },
                      [](Rig& r, uint8_t n) { r.outIndexed(0x3DE, 0x11, static_cast<uint8_t>((n & 0x0F) * 0x11)); }};

// A VESA variant: mode 101h through 4F02h, banks through 4F05h in units
// of its window granularity.
inline Chip vesaChip(const char* card, int positionsPerBank) {
  return {card, [](Rig& r) { r.bios(0x4F02, 0x0101); },
          [positionsPerBank](Rig& r, uint8_t n) {
            r.bios(0x4F05, 0x0000, 0, static_cast<uint16_t>(n * positionsPerBank));
          }};
}

// A card name as a test name ("vesa-gran4k" -> "vesa_gran4k").
inline std::string testName(std::string card) {
  for (char& c : card)
    if (c == '-') c = '_';
  return card;
}
inline std::string chipName(const ::testing::TestParamInfo<Chip>& p) { return testName(p.param.card); }

}  // namespace pcsim::video::svga::testing
