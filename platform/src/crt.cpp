// What msvcrt leaves as the thread's last error where glibc sets errno alone
// (measured under Wine):
// - an allocation that fails leaves ERROR_NOT_ENOUGH_MEMORY, for malloc and
//   realloc, whatever the size. The layer takes the place of glibc's heap
//   entry points and hands on to glibc's own heap, so every block, the C++
//   library's too, comes from the one heap. Under the sanitizers their
//   run-time owns these entry points (a process of ThreadSanitizer's whose
//   heap is taken from it dies at start): the build wraps the calls of the
//   program's own code at link time instead, so those still leave the last
//   error.
// - an access test that finds nothing leaves ERROR_FILE_NOT_FOUND (the build
//   links with --wrap=access).
#include "internal.h"

#include <errno.h>

extern "C" int __real_access(const char* path, int mode);

extern "C" int __wrap_access(const char* path, int mode) {
  int result = __real_access(path, mode);
  if (result != 0 && errno == ENOENT) SetLastError(ERROR_FILE_NOT_FOUND);
  return result;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

extern "C" {

void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);

// Weak: a test that wraps the heap calls itself (to make them fail) wins.
__attribute__((weak)) void* __wrap_malloc(size_t size) {
  void* block = __real_malloc(size);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

__attribute__((weak)) void* __wrap_calloc(size_t count, size_t size) {
  void* block = __real_calloc(count, size);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

__attribute__((weak)) void* __wrap_realloc(void* block, size_t size) {
  void* resized = __real_realloc(block, size);
  if (!resized && size) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return resized;
}

}  // extern "C"

#else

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
