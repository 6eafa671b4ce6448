// The image decoder compiled into the fuzz build itself, so that the
// fuzzer sees its branches and AddressSanitizer checks its memory accesses
// (the system's shared copy is built without either).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
