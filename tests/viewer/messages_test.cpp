// The console texts as the viewer prints them through DOS: CR LF line
// ends, nothing after the last one, and the words a user reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format/layout.h"
#include "tests/viewer/viewer_texts.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

// The lines of printed text, checking its form on the way: every line
// ends with CR LF, and no '$' (the end mark of a DOS text) is printed.
std::vector<std::string> linesOf(const std::string& printed) {
  EXPECT_EQ(printed.find('$'), std::string::npos) << "the end mark must not be printed";
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < printed.size();) {
    const std::size_t end = printed.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text after the last CR LF";
      break;
    }
    lines.push_back(printed.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << "stray CR or LF in a line";
    start = end + 2;
  }
  return lines;
}

std::string printedFor(const char* adapter, const char* tail, int bitsPerPixel = 4) {
  RunOptions options;
  options.adapter = adapter;
  options.tail = tail;
  const Session session =
      runViewer(exeOf(makePicture(64, 48, bitsPerPixel, format::EncodingChoice::Raw, testPattern)), options);
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  return session.result.console;
}

// The switch list every user sees, line by line.
std::vector<std::string> helpLines() {
  const std::string text = viewer::HelpText;
  return linesOf(text.substr(0, text.find('$')));
}

TEST(Messages, FailureMessages) {
  EXPECT_EQ(linesOf(printedFor("vga", " /CGA")), std::vector<std::string>{"Inappropriate video card."});
  std::vector<std::string> noAdapter = {"No graphics card available"};
  const std::vector<std::string> help = helpLines();
  noAdapter.insert(noAdapter.end(), help.begin(), help.end());
  EXPECT_EQ(linesOf(printedFor("mda", "")), noAdapter);
}

TEST(Messages, HelpTextListsEverySwitchThenTheVersion) {
  const std::vector<std::string> lines = linesOf(printedFor("vga", " ?"));
  const std::vector<std::string> HelpLines = helpLines();
  ASSERT_EQ(HelpLines.size(), 16u);
  for (const char* name : {"/CGA", "/EGA", "/VGA", "/HER", "/PAR", "/OAK", "/ATI", "/TRI", "/TNG", "/VSA", "/VER",
                           "/DIS", "/Wnn", "/KEY", "/FAD"})
    EXPECT_TRUE(std::any_of(HelpLines.begin(), HelpLines.end(), [&](const std::string& line) {
      return line.find(name) != std::string::npos;
    })) << name;
  ASSERT_EQ(lines.size(), HelpLines.size() + 3);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(HelpLines.size())),
            HelpLines);
}

TEST(Messages, VersionMessageNamesMakerAndVersion) {
  const std::vector<std::string> lines = linesOf(printedFor("vga", " /VER"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("self executing picture"), std::string::npos);
  EXPECT_NE(lines[0].find(showpic::layout::CreatorText), std::string::npos);
  EXPECT_NE(lines[1].find("showpic developers"), std::string::npos);
  const std::string version =
      std::to_string(showpic::layout::ViewerVersionMajor) + "." + std::to_string(showpic::layout::ViewerVersionMinor);
  EXPECT_NE(lines[2].find("version number of the software in this picture is " + version), std::string::npos);
}

}  // namespace
}  // namespace viewer_test
