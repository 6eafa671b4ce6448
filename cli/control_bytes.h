// Text from a file or a DOS program shown on a terminal: control bytes
// would move the cursor, clear the screen or set the window title, so
// they are shown escaped ("\x1B") instead.
#pragma once

#include <string>
#include <string_view>

namespace showpic::cli {

// Every byte below 20h, 7Fh and every byte from 80h up (DOS text is not
// UTF-8; a lone byte 9Bh is a control sequence on some terminals) as
// "\xHH", a backslash as "\\".
std::string escapedText(std::string_view bytes);

// DOS console output for a terminal: CR LF and LF end lines, tabs stay,
// everything else escapedText() escapes is escaped.
std::string escapedConsole(std::string_view bytes);

}  // namespace showpic::cli
