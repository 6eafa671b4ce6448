// The decoder server: a copy of make, made before a batch's workers start,
// that starts each decoding child as a copy of itself.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "make/load_contained.h"

namespace showpic::make {

// Children started for a batch whose workers run side by side. Made while
// this process runs one thread (before the workers start), it keeps a copy
// of the process that starts each child as a copy of itself, which spares
// the child the start of a new program: its libraries take longer to load
// than a small picture takes to make. The children and their limits are
// as fitContained's; fit may be called from any thread. Where no copy
// could be made (other threads ran already), fit is fitContained.
class DecoderServer {
 public:
  DecoderServer();
  DecoderServer(const DecoderServer&) = delete;
  DecoderServer& operator=(const DecoderServer&) = delete;
  ~DecoderServer();

  FittedSource fit(std::vector<std::uint8_t> bytes, const std::string& name, int page, const FitRequest& request,
                   const DecodeLimits& limits = {}) const;
  // Whether the copy was made.
  bool started() const { return pid_ >= 0; }

 private:
  int socket_ = -1;
  pid_t pid_ = -1;
};

}  // namespace showpic::make
