// The console texts as DOS prints them: '$'-terminated, CR LF line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/layout.h"
#include "viewer/messages.h"

namespace {

// The lines of a DOS text, checking its form on the way: every line ends
// with CR LF, the '$' follows the last one, and no '$' comes earlier.
std::vector<std::string> linesOf(const char* text) {
  std::string all(text);
  EXPECT_EQ(all.find('$'), all.size() - 1) << "the only '$' must be the last character";
  EXPECT_GE(all.size(), 3u);
  EXPECT_EQ(all.substr(all.size() - 3), "\r\n$");
  all.pop_back();
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text after the last CR LF";
      break;
    }
    lines.push_back(all.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << "stray CR or LF in a line";
    start = end + 2;
  }
  return lines;
}

TEST(Messages, FailureMessages) {
  EXPECT_EQ(linesOf(viewer::NoAdapterMessage), std::vector<std::string>{"No graphics card available"});
  EXPECT_EQ(linesOf(viewer::WrongAdapterMessage), std::vector<std::string>{"Inappropriate video card."});
  EXPECT_EQ(std::string(viewer::NoAdapterMessage).size(), 29u);
  EXPECT_EQ(std::string(viewer::WrongAdapterMessage).size(), 28u);
}

TEST(Messages, HelpTextListsEverySwitch) {
  const std::vector<std::string> expected = {
      "       Command line display overrides:",
      "       /CGA - CGA card",
      "       /EGA - EGA card",
      "       /VGA - VGA and super VGA cards",
      "       /HER - Hercules monochrome card",
      "       /PAR - Paradise super VGA 640 by 480 - 512K or better",
      "       /OAK - Oak Technologies super VGA 640 by 480 - 512K or better",
      "       /ATI - ATI super VGA 640 by 480 - 512K or better",
      "       /TRI - Trident 8900 super VGA 640 by 480 - 512K or better",
      "       /TNG - Tseng Labs 4000 super VGA 640 by 480 - 512K or better",
      "       /VSA - VESA 640 by 480 - 512K or better",
      "       /VER - Displays version information",
      "       /DIS - Disables return to text mode",
      "       /Wnn - Wait nn seconds (00-99) and then exit",
      "       /KEY - Allows /Wnn switch to be interrupted by a keypress",
      "       /FAD - Fade in and out (VGA only)",
  };
  EXPECT_EQ(linesOf(viewer::HelpText), expected);
}

TEST(Messages, VersionMessageNamesMakerAndVersion) {
  const std::vector<std::string> lines = linesOf(viewer::VersionMessage);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("self executing picture"), std::string::npos);
  EXPECT_NE(lines[0].find(showpic::layout::CreatorText), std::string::npos);
  EXPECT_NE(lines[1].find("showpic developers"), std::string::npos);
  const std::string version = std::to_string(showpic::layout::ViewerVersionMajor) + "." +
                              std::to_string(showpic::layout::ViewerVersionMinor);
  EXPECT_NE(lines[2].find("version number of the software in this picture is " + version), std::string::npos);
}

}  // namespace
