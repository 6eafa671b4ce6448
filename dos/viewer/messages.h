// The console texts. Each ends with CR LF and the '$' that ends a DOS text.
#pragma once

namespace viewer {

extern const char NoAdapterMessage[];
extern const char WrongAdapterMessage[];
extern const char HelpText[];
extern const char VersionMessage[];

}  // namespace viewer
