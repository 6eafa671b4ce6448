// The decoding child as a process: how it is started (a copy of make where
// that is safe, else a new start of the program), the memory file and
// standard error it is given, and how it is waited for. Internal to
// make's contained decoding; what the child is asked and answers is
// load_contained.cpp's.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>

namespace showpic::make {

// Of the child's standard error, only this much is kept.
constexpr std::size_t KeptErrorBytes = 64 * 1024;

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

[[noreturn]] void cannotStart(int error);

bool singleThreaded();

// What a new start of the program would have in a copy of this process:
// `input` as standard input, `error` as standard error (or nothing),
// standard output to nothing and no other file open from `firstClosed`
// on, every signal's default action and none blocked.
bool makeFreshProcess(int input, int error, int firstClosed = STDERR_FILENO + 1);

// Starts the child on the memory file `shared` and waits for it. A fork
// is safe only while no other thread runs: one might hold a lock that the
// copy, which has no such thread, would wait for forever. Elsewhere the
// child is a new start of the program.
Ending decodeInChild(int shared, double wallSeconds);

}  // namespace showpic::make
