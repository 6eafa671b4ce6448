#include "make/load_contained.h"

#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "make/child_process.h"
#include "make/contained_fit.h"
#include "make/error.h"
#include "make/fixed_text.h"
#include "make/load.h"

// AddressSanitizer reserves terabytes of address space for its shadow
// memory, so a sanitizer build cannot limit the child's address space:
// there only the time limits hold.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOWPIC_NO_ADDRESS_LIMIT
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define SHOWPIC_NO_ADDRESS_LIMIT
#endif

namespace showpic::make {
namespace {

// The child and its parent share one memory file, the child's standard
// input: the request at its start, the answer behind it, then room for the
// fitted image, then the input file's bytes.
constexpr std::uint32_t RequestMagic = 0x53504443;  // "CDPS"
constexpr std::size_t NameBytes = 4096, TargetNameBytes = 64, MessageBytes = 8192;

struct Request {
  std::uint32_t magic = RequestMagic;
  std::int32_t page = 0;
  std::int32_t width = 0, height = 0, bitsPerPixel = 0, colours = 0, fit = 0, resample = 0, aspect = 0;
  double pixelAspect = 1, frame = 0;
  std::array<std::uint8_t, 3> background{};
  double brightness = 0, contrast = 0, gamma = 1;
  std::uint64_t cpuSeconds = 0, addressSpaceBytes = 0;
  std::uint64_t inputBytes = 0;
  std::array<char, TargetNameBytes> targetName{};
  std::array<char, NameBytes> name{};
};

enum class Outcome : std::int32_t { None, Fitted, Refused, OutOfMemory };

struct Answer {
  Outcome outcome = Outcome::None;
  std::int32_t sourceWidth = 0, sourceHeight = 0;
  std::array<char, MessageBytes> message{};
};

static_assert(std::is_trivially_copyable_v<Request> && std::is_trivially_copyable_v<Answer>);

constexpr off_t AnswerAt = sizeof(Request);
constexpr off_t PixelsAt = (AnswerAt + sizeof(Answer) + 4095) / 4096 * 4096;

// The child's status when an allocation failed in code of ours (its own
// operator new), told apart from a crash.
constexpr int OutOfMemoryStatus = 3;
// What a decoder prints before it aborts on an allocation it could not
// make: Rust's (librsvg), GLib's and the C++ runtime's words.
constexpr std::array<std::string_view, 4> OutOfMemoryWords = {"memory allocation of", "failed to allocate",
                                                              "std::bad_alloc", "out of memory"};
// The fitted image, its linear-light copy and the resampler's buffers,
// in bytes a target pixel, on top of the decoder's own share.
constexpr std::uint64_t FittingBytesPerPixel = 32;

void writeAll(int fd, const void* data, std::size_t size, off_t at) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error(std::string("cannot pass an image to the decoder: ") + std::strerror(errno));
    p += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
}

bool readAll(int fd, void* data, std::size_t size, off_t at) {
  auto* p = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(fd, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

std::uint64_t pixelBytes(const Target& target) {
  return static_cast<std::uint64_t>(target.width) * static_cast<std::uint64_t>(target.height) * RgbaImage::Channels;
}

std::uint64_t megabytes(std::uint64_t bytes) { return bytes >> 20; }

// Why a child that gave no answer ended, in words after "cannot be read: ".
std::string reasonOf(const Ending& ending, const DecodeLimits& limits, std::uint64_t addressSpace) {
  const std::string tooLong = "decoding it took too long (more than ";
  if (ending.overWallTime) return tooLong + std::to_string(static_cast<int>(2 * limits.cpuSeconds + 1)) + " s)";
  const bool signalled = WIFSIGNALED(ending.status);
  const int signal = signalled ? WTERMSIG(ending.status) : 0;
  if (signal == SIGXCPU || signal == SIGKILL)
    return tooLong + std::to_string(static_cast<int>(limits.cpuSeconds)) + " s of processor time)";
  const bool outOfMemory = (!signalled && WEXITSTATUS(ending.status) == OutOfMemoryStatus) ||
                           std::any_of(OutOfMemoryWords.begin(), OutOfMemoryWords.end(), [&](std::string_view words) {
                             return ending.errorText.find(words) != std::string::npos;
                           });
  if (outOfMemory)
    return "decoding it needed too much memory (more than " + std::to_string(megabytes(addressSpace)) + " MB)";
  if (signalled) return std::string("its decoder crashed (") + ::strsignal(signal) + ")";
  return "its decoder ended without an answer (status " + std::to_string(WEXITSTATUS(ending.status)) + ")";
}

[[noreturn]] void outOfMemory() { ::_exit(OutOfMemoryStatus); }

void limitChild(const Request& request) {
  // No core dump of a decoder that crashed on a hostile file.
  ::prctl(PR_SET_DUMPABLE, 0);
  // The child ends with the command that started it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const auto seconds = static_cast<rlim_t>(request.cpuSeconds);
  const rlimit cpu{seconds, seconds + 1};  // SIGXCPU at the limit, SIGKILL a second later
  ::setrlimit(RLIMIT_CPU, &cpu);
#ifndef SHOWPIC_NO_ADDRESS_LIMIT
  // One malloc arena: each thread's own would reserve 64 MB of address
  // space of its own.
  ::mallopt(M_ARENA_MAX, 1);
  const rlimit memory{request.addressSpaceBytes, request.addressSpaceBytes};
  ::setrlimit(RLIMIT_AS, &memory);
#endif
  std::set_new_handler(outOfMemory);
}

Answer decodeAsked(const Request& request, std::vector<std::uint8_t> input, RgbaImage& fitted) {
  Answer answer;
  const std::string name = textOf(request.name);
  try {
    startImageLibraryFor(input);
    const ImageSource source = ImageSource::open(std::move(input), name, request.page);
    Target target;
    target.name = textOf(request.targetName);
    target.width = request.width;
    target.height = request.height;
    target.bitsPerPixel = request.bitsPerPixel;
    target.colours = static_cast<ColourSpace>(request.colours);
    target.pixelAspect = request.pixelAspect;
    const Framing framing{static_cast<Fit>(request.fit),
                          static_cast<Resample>(request.resample),
                          {static_cast<SourceAspect::Kind>(request.aspect), request.frame}};
    fitted = fitImage(source, target, framing, {request.background[0], request.background[1], request.background[2]},
                      {request.brightness, request.contrast, request.gamma});
    answer.outcome = Outcome::Fitted;
    answer.sourceWidth = source.width();
    answer.sourceHeight = source.height();
  } catch (const Error& e) {
    // libvips reports an allocation that the address-space limit refused
    // as an error of its own ("vips_tracked: out of memory").
    answer.outcome = std::string_view(e.what()).find("out of memory") != std::string_view::npos ? Outcome::OutOfMemory
                                                                                                : Outcome::Refused;
    copyText(answer.message, e.what());
  } catch (const vips::VError& e) {
    answer.outcome = Outcome::Refused;
    copyText(answer.message, name + " is damaged or cannot be read: " + imageLibraryError(e));
  } catch (const std::bad_alloc&) {
    answer.outcome = Outcome::OutOfMemory;
  }
  return answer;
}

}  // namespace

FittedSource fitIn(std::vector<std::uint8_t> bytes, const std::string& name, int page, const FitRequest& asked,
                   const DecodeLimits& limits, const DecodeInChild& decode) {
  const Target& target = asked.target;
  Request request;
  request.page = page;
  request.width = target.width;
  request.height = target.height;
  request.bitsPerPixel = target.bitsPerPixel;
  request.colours = static_cast<std::int32_t>(target.colours);
  request.pixelAspect = target.pixelAspect;
  request.fit = static_cast<std::int32_t>(asked.framing.fit);
  request.resample = static_cast<std::int32_t>(asked.framing.resample);
  request.aspect = static_cast<std::int32_t>(asked.framing.aspect.kind);
  request.frame = asked.framing.aspect.frame;
  request.background = {asked.background.r, asked.background.g, asked.background.b};
  request.brightness = asked.tone.brightness;
  request.contrast = asked.tone.contrast;
  request.gamma = asked.tone.gamma;
  request.cpuSeconds = static_cast<std::uint64_t>(std::max(1.0, limits.cpuSeconds));
  request.addressSpaceBytes =
      limits.addressSpaceBytes + FittingBytesPerPixel * pixelBytes(target) / RgbaImage::Channels;
  request.inputBytes = bytes.size();
  copyText(request.targetName, target.name);
  copyText(request.name, name);

  const Descriptor shared(::memfd_create("showpic-decode", MFD_CLOEXEC));
  if (shared.get() < 0) throw Error(std::string("cannot start the image decoder: ") + std::strerror(errno));
  const off_t inputAt = PixelsAt + static_cast<off_t>(pixelBytes(target));
  if (::ftruncate(shared.get(), inputAt + static_cast<off_t>(bytes.size())) != 0)
    throw Error(std::string("cannot pass an image to the decoder: ") + std::strerror(errno));
  writeAll(shared.get(), &request, sizeof request, 0);
  writeAll(shared.get(), bytes.data(), bytes.size(), inputAt);
  // The file is the child's now: a child that is a copy of this process
  // would otherwise hold it twice within its address-space limit.
  std::vector<std::uint8_t>().swap(bytes);

  const Ending ending = decode(shared.get(), 2 * static_cast<double>(request.cpuSeconds) + 1);
  Answer answer;
  const bool answered = !ending.overWallTime && WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0 &&
                        readAll(shared.get(), &answer, sizeof answer, AnswerAt);
#ifdef SHOWPIC_NO_ADDRESS_LIMIT
  // A sanitizer's report in the child is shown, not hidden in a refusal.
  if (!answered && ending.errorText.find("Sanitizer") != std::string::npos)
    if (::write(STDERR_FILENO, ending.errorText.data(), ending.errorText.size()) < 0) {
      // Nothing more can be said where standard error is gone.
    }
#endif
  if (!answered || answer.outcome == Outcome::None)
    throw Error::about(name, " cannot be read: " + reasonOf(ending, limits, request.addressSpaceBytes));
  if (answer.outcome == Outcome::OutOfMemory)
    throw Error::about(name, " cannot be read: decoding it needed too much memory (more than " +
                                 std::to_string(megabytes(request.addressSpaceBytes)) + " MB)");
  if (answer.outcome == Outcome::Refused) throw Error(textOf(answer.message), name);

  FittedSource result;
  result.sourceWidth = answer.sourceWidth;
  result.sourceHeight = answer.sourceHeight;
  result.fitted = {target.width, target.height, std::vector<std::uint8_t>(pixelBytes(target))};
  if (!readAll(shared.get(), result.fitted.pixels.data(), result.fitted.pixels.size(), PixelsAt))
    throw Error::about(name, " cannot be read: the decoder's image did not come back");
  return result;
}

FittedSource fitContained(std::vector<std::uint8_t> bytes, const std::string& name, int page, const FitRequest& request,
                          const DecodeLimits& limits) {
  return fitIn(std::move(bytes), name, page, request, limits, decodeInChild);
}

int runContainedDecode() {
  Request request;
  if (!readAll(STDIN_FILENO, &request, sizeof request, 0) || request.magic != RequestMagic) return 2;
  limitChild(request);
  const off_t inputAt = PixelsAt + static_cast<off_t>(static_cast<std::uint64_t>(request.width) *
                                                      static_cast<std::uint64_t>(request.height) * RgbaImage::Channels);
  std::vector<std::uint8_t> input(request.inputBytes);
  if (!readAll(STDIN_FILENO, input.data(), input.size(), inputAt)) return 2;
  RgbaImage fitted;
  const Answer answer = decodeAsked(request, std::move(input), fitted);
  if (answer.outcome == Outcome::Fitted) writeAll(STDIN_FILENO, fitted.pixels.data(), fitted.pixels.size(), PixelsAt);
  writeAll(STDIN_FILENO, &answer, sizeof answer, AnswerAt);
  return 0;
}

}  // namespace showpic::make
