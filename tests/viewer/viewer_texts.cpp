/*
 * Defines the viewer's console texts and the helper that cuts one at its '$', so that a test can
 * compare it with captured output. Including the header here matters: its extern declarations give
 * these const arrays external linkage, which namespace-scope constants otherwise lack.
 */
#include "tests/viewer/viewer_texts.h"

namespace viewer {

std::string printed(const char* text) {
  const std::string all = text;
  // The CR LF before the '$' is kept: "ab\r\n$" gives "ab\r\n". Without a '$', find returns npos
  // and the whole text comes back.
  return all.substr(0, all.find('$'));
}

constinit const char NoAdapterMessage[] = "No graphics card available\r\n$";
constinit const char WrongAdapterMessage[] = "Inappropriate video card.\r\n$";

// The adjacent literals join into one string, so a '$' inside any line would end the printed text
// there.
constinit const char HelpText[] =
    "       Command line display overrides:\r\n"
    "       /CGA - CGA card\r\n"
    "       /EGA - EGA card\r\n"
    "       /VGA - VGA and super VGA cards\r\n"
    "       /HER - Hercules monochrome card\r\n"
    "       /PAR - Paradise super VGA 640 by 480 - 512K or better\r\n"
    "       /OAK - Oak Technologies super VGA 640 by 480 - 512K or better\r\n"
    "       /ATI - ATI super VGA 640 by 480 - 512K or better\r\n"
    "       /TRI - Trident 8900 super VGA 640 by 480 - 512K or better\r\n"
    "       /TNG - Tseng Labs 4000 super VGA 640 by 480 - 512K or better\r\n"
    "       /VSA - VESA 640 by 480 - 512K or better\r\n"
    "       /VER - Displays version information\r\n"
    "       /DIS - Disables return to text mode\r\n"
    "       /Wnn - Wait nn seconds (00-99) and then exit\r\n"
    "       /KEY - Allows /Wnn switch to be interrupted by a keypress\r\n"
    "       /FAD - Fade in and out (VGA only)\r\n"
    "$";

constinit const char VersionMessage[] =
    "This is a self executing picture made with showpic.\r\n"
    "showpic developers, 12 Palette Row, Pixelton PX1 5VG\r\n"
    "The version number of the software in this picture is 1.5.\r\n"
    "$";

}  // namespace viewer
