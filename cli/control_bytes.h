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

// A message for a terminal, with the names it holds: text in any script
// stays readable (UTF-8 is kept), bytes that are not UTF-8 show as U+FFFD,
// and control characters are escaped as escapedText() does ("\x1B"; C1
// controls by their UTF-8 bytes, "\xC2\x9B"), as are the bidirectional
// controls that would reorder what follows ("\u202E"). Line feeds and tabs
// stay; backslashes too (a message may quote escapedText()'s output).
std::string terminalText(std::string_view message);

// One name (a file's) as terminalText() shows it, its line feeds and tabs
// escaped too, so that a name cannot make a line of its own.
std::string shownName(std::string_view name);

// DOS console output for a terminal: CR LF and LF end lines, tabs stay,
// everything else escapedText() escapes is escaped.
std::string escapedConsole(std::string_view bytes);

}  // namespace showpic::cli
