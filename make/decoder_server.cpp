#include "make/decoder_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "make/child_process.h"
#include "make/contained_fit.h"
#include "make/error.h"
#include "make/load.h"

namespace showpic::make {
namespace {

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

}  // namespace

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

}  // namespace showpic::make
