// The console texts the viewer prints, as a user sees them: each ends with
// CR LF and the '$' that ends a DOS text (DOS prints up to it).
#pragma once

namespace viewer {

extern const char NoAdapterMessage[];
extern const char WrongAdapterMessage[];
extern const char HelpText[];
extern const char VersionMessage[];

}  // namespace viewer
