// The C run-time's heap as msvcrt keeps it: an allocation that fails leaves
// ERROR_NOT_ENOUGH_MEMORY as the thread's last error (measured under Wine for
// malloc and realloc, whatever the size), where glibc sets errno alone. The
// layer takes the place of glibc's entry points and hands on to glibc's own
// heap, so every block, the C++ library's too, comes from the one heap.
// Under the sanitizers their run-time owns these entry points, and a failed
// allocation leaves the last error alone.
#include "internal.h"

#if !defined(__SANITIZE_ADDRESS__)

extern "C" {

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

void* realloc(void* block, size_t size) {
  void* resized = __libc_realloc(block, size);
  if (!resized && size) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return resized;
}

void free(void* block) { __libc_free(block); }

}  // extern "C"

#endif
