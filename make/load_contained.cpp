#include "make/load_contained.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>

#include "make/error.h"
#include "make/load.h"

extern char** environ;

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
// Of the child's standard error, only this much is kept.
constexpr std::size_t KeptErrorBytes = 64 * 1024;
// The fitted image, its linear-light copy and the resampler's buffers,
// in bytes a target pixel, on top of the decoder's own share.
constexpr std::uint64_t FittingBytesPerPixel = 32;

template <std::size_t N>
void copyText(std::array<char, N>& to, std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(to.data(), text.data(), n);
  to[n] = '\0';
}

template <std::size_t N>
std::string textOf(const std::array<char, N>& from) {
  return std::string(from.data(), strnlen(from.data(), N));
}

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

// A file descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// How the child ended, as the parent saw it.
struct Ending {
  int status = 0;
  bool overWallTime = false;
  std::string errorText;
};

// Waits for the child, keeping the start of what it prints on standard
// error, and kills it once it has run for `wallSeconds`: the CPU-time
// limit does not count a child that sleeps or waits.
Ending awaitChild(pid_t pid, int errorPipe, double wallSeconds) {
  Ending ending;
  const Descriptor process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  std::array<pollfd, 2> watched = {{{process.get(), POLLIN, 0}, {errorPipe, POLLIN, 0}}};
  std::array<char, 4096> chunk;
  for (bool exited = false; !exited;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      ::kill(pid, SIGKILL);
      ending.overWallTime = true;
      break;
    }
    // Without a process descriptor (an old kernel), the exit is looked
    // for every tenth of a second.
    const int timeout = static_cast<int>(process.get() < 0 ? std::min<long>(left, 100) : left);
    if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) break;
    if (watched[1].revents != 0) {
      const ssize_t n = ::read(errorPipe, chunk.data(), chunk.size());
      if (n <= 0) watched[1].fd = -1;
      else if (ending.errorText.size() < KeptErrorBytes)
        ending.errorText.append(chunk.data(), static_cast<std::size_t>(n));
    }
    exited = process.get() < 0 ? ::waitpid(pid, &ending.status, WNOHANG) == pid : watched[0].revents != 0;
    if (exited && process.get() < 0) return ending;
  }
  while (::waitpid(pid, &ending.status, 0) < 0 && errno == EINTR) {
  }
  return ending;
}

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

[[noreturn]] void cannotStart(int error) {
  throw Error(std::string("cannot start the image decoder: ") + std::strerror(error));
}

// The child as a new start of this program. The memory file becomes its
// standard input, the pipe its standard error; dup2 clears close-on-exec
// on the copies only, so the children of other workers never hold them.
pid_t spawnDecoder(int shared, int errorPipe) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, shared, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errorPipe, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  char self[] = "/proc/self/exe";
  char argument[32];
  copyText(*reinterpret_cast<std::array<char, 32>*>(argument), ContainedDecodeArgument);
  char* const argv[] = {self, argument, nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, self, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) cannotStart(spawned);
  return pid;
}

bool singleThreaded() {
  std::error_code error;
  const auto threads = std::distance(std::filesystem::directory_iterator("/proc/self/task", error), {});
  return !error && threads == 1;
}

// What a new start of the program would have in a copy of this process:
// `input` as standard input, `error` as standard error (or nothing),
// standard output to nothing and no other file open from `firstClosed`
// on, every signal's default action and none blocked.
bool makeFreshProcess(int input, int error, int firstClosed = STDERR_FILENO + 1) {
  const int quiet = ::open("/dev/null", O_RDWR);
  if (quiet < 0 || ::dup2(input < 0 ? quiet : input, STDIN_FILENO) < 0 || ::dup2(quiet, STDOUT_FILENO) < 0 ||
      ::dup2(error < 0 ? quiet : error, STDERR_FILENO) < 0)
    return false;
  // Kernels before 5.9 have no close_range: there each is closed.
  if (::close_range(static_cast<unsigned>(firstClosed), ~0u, 0) != 0)
    for (long fd = firstClosed, most = ::sysconf(_SC_OPEN_MAX); fd < most; ++fd) ::close(static_cast<int>(fd));
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN && action.sa_handler != SIG_DFL)
      ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  return true;
}

// The child as a copy of this process, which spares it the start of a
// program whose libraries take longer to load than a small picture takes
// to make. It never returns into the caller's code.
pid_t forkDecoder(int shared, int errorPipe) {
  const pid_t pid = ::fork();
  if (pid < 0) cannotStart(errno);
  if (pid > 0) return pid;
  if (!makeFreshProcess(shared, errorPipe)) ::_exit(2);
  try {
    ::_exit(runContainedDecode());
  } catch (...) {
    // As an exception that leaves a program's main.
    std::abort();
  }
}

// Starts the child on the memory file `shared` and waits for it. A fork
// is safe only while no other thread runs: one might hold a lock that the
// copy, which has no such thread, would wait for forever. Elsewhere the
// child is a new start of the program.
Ending decodeInChild(int shared, double wallSeconds) {
  std::array<int, 2> errorPipe{};
  if (::pipe2(errorPipe.data(), O_CLOEXEC) != 0) cannotStart(errno);
  const Descriptor errorRead(errorPipe[0]);
  Descriptor errorWrite(errorPipe[1]);
  const pid_t pid = singleThreaded() ? forkDecoder(shared, errorWrite.get()) : spawnDecoder(shared, errorWrite.get());
  errorWrite.reset();
  return awaitChild(pid, errorRead.get(), wallSeconds);
}

// The server's report of one child's end: this header, then its text.
struct EndingHeader {
  std::int32_t status = 0, overWallTime = 0;
  std::uint32_t textBytes = 0;
};

void sendEnding(int fd, const Ending& ending) {
  const EndingHeader header{ending.status, ending.overWallTime,
                            static_cast<std::uint32_t>(std::min(ending.errorText.size(), KeptErrorBytes))};
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(ending.errorText, 0, header.textBytes);
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

// All the report until the server's side closes it; nothing once
// `seconds` have passed.
std::optional<std::string> receiveAll(int fd, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string bytes;
  std::array<char, 4096> chunk;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, static_cast<int>(left)) < 0 && errno != EINTR) return std::nullopt;
    if (watched.revents == 0) continue;
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

// One request to the server: the wall time, with the memory file and the
// report's writing end passed along.
struct ServedRequest {
  double wallSeconds = 0;
};
using PassedFiles = std::array<int, 2>;

// A socket message of one request and room for its files.
class ServerMessage {
 public:
  ServerMessage() {
    message_.msg_iov = &data_;
    message_.msg_iovlen = 1;
    message_.msg_control = control_.data();
    message_.msg_controllen = control_.size();
  }
  ServerMessage(const ServerMessage&) = delete;
  ServerMessage& operator=(const ServerMessage&) = delete;

  ServedRequest request;
  msghdr* get() { return &message_; }

  void pass(const PassedFiles& files) {
    cmsghdr* passed = CMSG_FIRSTHDR(&message_);
    passed->cmsg_level = SOL_SOCKET;
    passed->cmsg_type = SCM_RIGHTS;
    passed->cmsg_len = CMSG_LEN(sizeof files);
    std::memcpy(CMSG_DATA(passed), files.data(), sizeof files);
  }
  std::optional<PassedFiles> passed() const {
    const cmsghdr* passed = CMSG_FIRSTHDR(&message_);
    if (!passed || passed->cmsg_type != SCM_RIGHTS || passed->cmsg_len != CMSG_LEN(sizeof(PassedFiles)))
      return std::nullopt;
    PassedFiles files{};
    std::memcpy(files.data(), CMSG_DATA(passed), sizeof files);
    return files;
  }

 private:
  iovec data_{&request, sizeof request};
  alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(PassedFiles))> control_{};
  msghdr message_{};
};

// The server's own work: for each request, a copy of itself that starts
// the child and reports how it ended, so that the server is free for the
// next at once. It ends when make closes its end of the socket.
[[noreturn]] void serve(int socket) {
  // Each copy is reaped here, and reaps its child, so that make's own
  // account of its children's processor time and memory covers them.
  const auto reap = [](int options) {
    for (;;) {
      const pid_t reaped = ::waitpid(-1, nullptr, options);
      if (reaped <= 0 && !(reaped < 0 && errno == EINTR)) return;
    }
  };
  for (;;) {
    reap(WNOHANG);
    ServerMessage message;
    const ssize_t n = ::recvmsg(socket, message.get(), MSG_CMSG_CLOEXEC);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reap(0);
      ::_exit(0);
    }
    const std::optional<PassedFiles> files = message.passed();
    if (!files) continue;
    const Descriptor shared((*files)[0]), report((*files)[1]);
    const ServedRequest& request = message.request;
    if (::fork() != 0) continue;
    // The copy: it ends with the server, and the server's socket is not
    // its to read.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(socket);
    try {
      sendEnding(report.get(), decodeInChild(shared.get(), request.wallSeconds));
    } catch (...) {
    }
    ::_exit(0);
  }
}

// Hands the request to a child that `decode` starts and waits for.
template <class Decode>
FittedSource fitIn(std::vector<std::uint8_t> bytes, const std::string& name, int page, const FitRequest& asked,
                   const DecodeLimits& limits, const Decode& decode) {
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

}  // namespace

FittedSource fitContained(std::vector<std::uint8_t> bytes, const std::string& name, int page, const FitRequest& request,
                          const DecodeLimits& limits) {
  return fitIn(std::move(bytes), name, page, request, limits, decodeInChild);
}

DecoderServer::DecoderServer() {
  std::array<int, 2> ends{};
  if (!singleThreaded() || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0) return;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The server's socket at 3, then nothing open but it and the standard
    // files.
    constexpr int Socket = STDERR_FILENO + 1;
    if (::dup2(ends[1], Socket) < 0 || !makeFreshProcess(-1, -1, Socket + 1)) ::_exit(2);
    // libvips started once, with its modules (it starts no thread until
    // it works), for every child to inherit.
    try {
      startImageLibrary();
    } catch (const Error&) {
      // Each child then says that it cannot start.
    }
    serve(Socket);
  }
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return;
  }
  socket_ = ends[0];
  pid_ = pid;
}

DecoderServer::~DecoderServer() {
  if (pid_ < 0) return;
  ::close(socket_);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

FittedSource DecoderServer::fit(std::vector<std::uint8_t> bytes, const std::string& name, int page,
                                const FitRequest& request, const DecodeLimits& limits) const {
  if (pid_ < 0) return fitContained(std::move(bytes), name, page, request, limits);
  return fitIn(std::move(bytes), name, page, request, limits, [this](int shared, double wallSeconds) {
    std::array<int, 2> reportPipe{};
    if (::pipe2(reportPipe.data(), O_CLOEXEC) != 0) cannotStart(errno);
    const Descriptor reportRead(reportPipe[0]);
    Descriptor reportWrite(reportPipe[1]);
    ServerMessage message;
    message.request.wallSeconds = wallSeconds;
    message.pass({shared, reportWrite.get()});
    while (::sendmsg(socket_, message.get(), MSG_NOSIGNAL) < 0)
      if (errno != EINTR) cannotStart(errno);
    reportWrite.reset();
    // The server's copy kills the child at the wall time; a little more
    // is waited for its report.
    const std::optional<std::string> report = receiveAll(reportRead.get(), wallSeconds + 2);
    Ending ending;
    EndingHeader header;
    if (!report || report->size() < sizeof header) {
      // No report in time, or the server's copy ended without one: an
      // exit status of 2, as of a child that could not start its work.
      ending.overWallTime = !report;
      ending.status = 2 << 8;
      return ending;
    }
    std::memcpy(&header, report->data(), sizeof header);
    ending.status = header.status;
    ending.overWallTime = header.overWallTime != 0;
    ending.errorText = report->substr(sizeof header);
    return ending;
  });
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
