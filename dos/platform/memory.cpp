// The memory functions the compiler may call for block moves and clears of
// its own. Written with string instructions, so that they cannot turn into
// calls to themselves. Everything lies in the viewer's segment (DS = ES).
#include <stddef.h>

extern "C" void* memcpy(void* destination, const void* source, size_t count) {
  void* result = destination;
  asm volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(count) : : "memory");
  return result;
}

extern "C" void* memset(void* destination, int value, size_t count) {
  void* result = destination;
  asm volatile("rep stosb" : "+D"(destination), "+c"(count) : "a"(value) : "memory");
  return result;
}
