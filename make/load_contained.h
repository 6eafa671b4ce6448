// Decoding untrusted images in a child process. The decoders (libvips and
// the libraries behind it: libjpeg, libpng, libtiff, libheif, libjxl,
// librsvg, ImageMagick) run in a process of their own, under a CPU-time and
// an address-space limit, and hand back only the image fitted to the
// target. A decoder's panic, abort or runaway ends that process, not the
// command: the image becomes one "cannot be read" error naming the reason,
// and a batch goes on with the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "make/fit.h"
#include "make/image.h"
#include "make/target.h"

namespace showpic::make {

// What one decode may cost: with the child's start and the rest of the
// picture's making, an image costs at most 5 s and 300 MB. The address
// space covers the libraries' own mappings as well; the fitted image's
// share is added to it.
struct DecodeLimits {
  double cpuSeconds = 4;
  std::uint64_t addressSpaceBytes = std::uint64_t{300} << 20;
};

// How the child fits what it decodes: the target and the fitting options.
struct FitRequest {
  Target target;
  Framing framing{};
  Rgb background{};
  Tone tone{};
};

struct FittedSource {
  int sourceWidth = 0, sourceHeight = 0;  // the size as shown, orientation applied
  RgbaImage fitted;                       // target-sized
};

// Opens `bytes` (the file `name`, frame `page`, 0 the first; handed over,
// and freed once the child has them) and fits it as `request` asks, in a
// child process: a copy of this one where no other thread runs, else this
// program started again with ContainedDecodeArgument. Throws Error for an image that cannot be read:
// the loader's own refusal, or that its decoder crashed, took too long or
// needed too much memory.
FittedSource fitContained(std::vector<std::uint8_t> bytes, const std::string& name, int page, const FitRequest& request,
                          const DecodeLimits& limits = {});

// The only argument of the child process.
inline constexpr const char* ContainedDecodeArgument = "--contained-decode";

// The child's whole work, called from main when it is started with
// ContainedDecodeArgument: reads its request from standard input (a
// shared memory file), decodes, writes the answer there. Returns the exit
// status.
int runContainedDecode();

}  // namespace showpic::make
