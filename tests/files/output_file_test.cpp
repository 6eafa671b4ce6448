#include "files/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#include "files/temporary_files.h"
#include "tests/files/scratch_dir.h"

namespace showpic::files {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(WriteAtomically, WritesWholeFilesOnlyAndReplacesOnlyWhenAllowed) {
  const testing::ScratchDir dir;
  const fs::path file = dir.path() / "PIC.EXE";
  writeFileAtomically(file, bytes("first"), false);
  EXPECT_EQ(contents(file), "first");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  try {
    writeFileAtomically(file, bytes("second"), false);
    ADD_FAILURE() << "replaced";
  } catch (const OutputError& e) {
    EXPECT_NE(std::string(e.what()).find("--force"), std::string::npos) << e.what();
    EXPECT_EQ(e.file(), file.string());
  }
  EXPECT_EQ(contents(file), "first");
  writeFileAtomically(file, bytes("third"), true);
  EXPECT_EQ(contents(file), "third");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"PIC.EXE"});
}

TEST(WriteAtomically, LeavesNothingBehindWhenItCannotWrite) {
  const testing::ScratchDir dir;
  fs::create_directory(dir.path() / "sub");
  fs::create_directory(dir.path() / "locked");
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = ::geteuid() == 0;
  const struct {
    fs::path path;
    const char* message;
  } cases[] = {
      {dir.path() / "missing" / "PIC.EXE", "cannot write"},
      {dir.path() / "sub", "is a directory"},
      {dir.path() / "locked" / "PIC.EXE", "Permission denied"},
      {"/dev/full", "No space left"},  // a device is written in place
  };
  for (const auto& c : cases) {
    if (root && std::string(c.message) == "Permission denied") continue;
    SCOPED_TRACE(c.path.string());
    try {
      writeFileAtomically(c.path, bytes("data"), true);
      ADD_FAILURE() << "written";
    } catch (const OutputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(e.file(), c.path.string()) << "the output as named";
    }
  }
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"locked", "sub"}));
  EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(WriteAtomically, WritesDevicesInPlaceAndFollowsLinks) {
  writeFileAtomically("/dev/null", bytes("data"), false);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const testing::ScratchDir dir;
  fs::create_directory(dir.path() / "real");
  writeFileAtomically(dir.path() / "real" / "PIC.EXE", bytes("old"), false);
  fs::create_symlink(dir.path() / "real" / "PIC.EXE", dir.path() / "LINK.EXE");
  EXPECT_THROW(writeFileAtomically(dir.path() / "LINK.EXE", bytes("new"), false), OutputError);
  writeFileAtomically(dir.path() / "LINK.EXE", bytes("new"), true);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.EXE"));
  EXPECT_EQ(contents(dir.path() / "real" / "PIC.EXE"), "new");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"LINK.EXE", "real"}));
}

// A dangling link names the file to make: it is made there, and the link
// stays. A link loop names no file at all.
TEST(WriteAtomically, WritesThroughADanglingLinkAndRefusesALoop) {
  const testing::ScratchDir dir;
  fs::create_directory(dir.path() / "real");
  fs::create_symlink("real/NEW.EXE", dir.path() / "DANGLING.EXE");
  EXPECT_THROW(writeFileAtomically(dir.path() / "DANGLING.EXE", bytes("new"), false), OutputError);
  writeFileAtomically(dir.path() / "DANGLING.EXE", bytes("new"), true);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "DANGLING.EXE"));
  EXPECT_EQ(contents(dir.path() / "real" / "NEW.EXE"), "new");

  fs::create_symlink("missing/NEW.EXE", dir.path() / "NOWHERE.EXE");
  try {
    writeFileAtomically(dir.path() / "NOWHERE.EXE", bytes("new"), true);
    ADD_FAILURE() << "written";
  } catch (const OutputError& e) {
    EXPECT_NE(std::string(e.what()).find("NOWHERE.EXE (a link to " + (dir.path() / "missing/NEW.EXE").string() +
                                         "): No such file or directory"),
              std::string::npos)
        << e.what();
  }

  fs::create_symlink("LOOP2.EXE", dir.path() / "LOOP1.EXE");
  fs::create_symlink("LOOP1.EXE", dir.path() / "LOOP2.EXE");
  for (bool replace : {false, true}) {
    try {
      writeFileAtomically(dir.path() / "LOOP1.EXE", bytes("x"), replace);
      ADD_FAILURE() << "written";
    } catch (const OutputError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write " + (dir.path() / "LOOP1.EXE").string() +
                                           ": too many levels of symbolic links (a link loop?)");
    }
  }
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"DANGLING.EXE", "LOOP1.EXE", "LOOP2.EXE", "NOWHERE.EXE", "real"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 1)
      << "no temporary file is left beside the file made";
}

// A SIGKILL leaves a temporary file: the next write into the directory
// removes those whose writer is gone and that have not changed for a
// minute, and nothing else.
TEST(WriteAtomically, RemovesTemporariesThatKilledWritersLeft) {
  const testing::ScratchDir dir;
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const auto name = [](const char* file, long pid) {
    return "." + std::string(file) + ".showpic-" + std::to_string(pid) + "-42.tmp";
  };
  const std::vector<std::pair<std::string, bool>> files = {
      {name("OLD.EXE", gone), true},           // its writer is gone, a minute old: removed
      {name("FRESH.EXE", gone), false},        // changed a moment ago: perhaps another host's writer
      {name("ALIVE.EXE", ::getpid()), false},  // its writer runs
      {".OTHER.EXE.tmp", false},               // not ours
  };
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const auto& [file, stale] : files) {
    std::ofstream(dir.path() / file) << "partial";
    if (file.find("FRESH") == std::string::npos) fs::last_write_time(dir.path() / file, old);
  }
  // A folder being filled (showpic page's), with what it held.
  const std::string folder = name("site", gone);
  fs::create_directories(dir.path() / folder / "assets");
  std::ofstream(dir.path() / folder / "assets" / "page.js") << "partial";
  fs::last_write_time(dir.path() / folder, old);
  writeFileAtomically(dir.path() / "PIC.EXE", bytes("data"), false);
  for (const auto& [file, stale] : files) EXPECT_EQ(fs::exists(dir.path() / file), !stale) << file;
  EXPECT_FALSE(fs::exists(dir.path() / folder));
  EXPECT_TRUE(fs::exists(dir.path() / "PIC.EXE"));
}

// What a child process wrote to its standard output, a pipe, while it
// ran `body`; the child's status is its exit code (0 when body passed).
std::pair<std::string, int> standardOutputOf(const std::function<void()>& body) {
  int pipeEnds[2];
  EXPECT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    try {
      body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  ::close(pipeEnds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// Standard output into a pipe, by each of its names, with and without
// replace: written in place (a pipe has no name of its own to rename to:
// /proc/self/fd/1 reads "pipe:[N]").
TEST(WriteAtomically, WritesStandardOutputInPlaceByEveryName) {
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "-"}) {
    for (bool replace : {false, true}) {
      SCOPED_TRACE(name);
      SCOPED_TRACE(replace);
      const auto [out, status] = standardOutputOf([&] {
        checkDistinctFiles({"in.png"}, {name});
        writeFileAtomically(name, bytes("picture"), replace);
      });
      EXPECT_EQ(status, 0);
      EXPECT_EQ(out, "picture");
    }
  }
  const auto [out, status] = standardOutputOf([] { checkDistinctFiles({}, {"-", "-"}); });
  EXPECT_EQ(status, 1) << "standard output twice is one file twice";
}

TEST(WriteAtomically, WritesANamedPipeInPlace) {
  const testing::ScratchDir dir;
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = contents(fifo); });
  writeFileAtomically(fifo, bytes("through"), false);
  reader.join();
  EXPECT_EQ(got, "through");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"fifo"});
}

// Runs `fill` in a child process, which then gets SIGTERM: it ends by
// that signal, and its temporaries with it.
void expectSigtermLeavesNothingIn(const testing::ScratchDir& dir, const std::function<void()>& fill) {
  const pid_t child = fork();
  if (child == 0) {
    fill();
    ::raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

// However many files are being written when SIGTERM comes, every
// temporary is removed (there were once 64 slots, and the rest stayed).
TEST(WriteAtomically, RemovesEveryTemporaryOnSigterm) {
  const testing::ScratchDir dir;
  constexpr int Files = 150;
  static std::vector<std::unique_ptr<OutputFile>> open;  // open until the signal
  expectSigtermLeavesNothingIn(dir, [&] {
    for (int i = 0; i < Files; ++i)
      open.push_back(std::make_unique<OutputFile>(dir.path() / (std::to_string(i) + ".PNG"), false));
    // Some written and closed, their slots taken again by later files.
    for (int i = 0; i < 10; ++i) open[static_cast<size_t>(i)].reset();
    for (int i = 0; i < 10; ++i)
      open.push_back(std::make_unique<OutputFile>(dir.path() / (std::to_string(i) + "-AGAIN.PNG"), false));
  });
}

// A folder being filled goes too when its files and folders are tracked,
// in whatever order they were.
TEST(TrackedTemporaries, AFolderBeingFilledIsRemovedOnSigterm) {
  const testing::ScratchDir dir;
  static std::vector<std::string> paths;  // tracked until the signal
  expectSigtermLeavesNothingIn(dir, [&] {
    const fs::path folder = dir.path() / ".site.showpic-1-1.tmp";
    for (const fs::path& p : {folder, folder / "assets", folder / "assets" / "deep"}) {
      fs::create_directories(p);
      paths.push_back(p.string());
    }
    for (const fs::path& p : {folder / "index.html", folder / "assets" / "page.js", folder / "assets" / "deep" / "x"}) {
      std::ofstream(p) << "partial";
      paths.push_back(p.string());
    }
    for (const std::string& p : paths) trackTemporary(p);
  });
}

}  // namespace
}  // namespace showpic::files
