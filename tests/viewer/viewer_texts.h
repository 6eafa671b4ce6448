// The console texts the viewer prints, as a user sees them: each ends with
// CR LF and the '$' that ends a DOS text (DOS prints up to it).
#pragma once

#include <string>

namespace viewer {

// The text as DOS prints it: up to the '$'.
std::string printed(const char* text);

extern const char NoAdapterMessage[];
extern const char WrongAdapterMessage[];
extern const char HelpText[];
extern const char VersionMessage[];

}  // namespace viewer
