// Words that several threads share: whole reads and writes in the order the
// library needs, and exchanges, from the compilers themselves (the GCC and
// Clang builtins, MSVC's intrinsics), so that the library needs no C++
// library and its programs no threading run-time. Inside the library only.
#pragma once

#include <windows.h>

#ifdef __GNUC__

static inline LONG ATOMIC_Load(const volatile LONG* at) { return __atomic_load_n(at, __ATOMIC_ACQUIRE); }
static inline void ATOMIC_Store(volatile LONG* at, LONG value) { __atomic_store_n(at, value, __ATOMIC_RELEASE); }
static inline LONG ATOMIC_Exchange(volatile LONG* at, LONG value) {
  return __atomic_exchange_n(at, value, __ATOMIC_ACQ_REL);
}
// The value before; `value` went in if that was `expected`.
static inline LONG ATOMIC_CompareExchange(volatile LONG* at, LONG value, LONG expected) {
  __atomic_compare_exchange_n(at, &expected, value, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
  return expected;
}

#else

// x86 and x64: a whole read or write of an aligned word is ordered as these
// need, once the compiler is kept from moving it.
static inline LONG ATOMIC_Load(const volatile LONG* at) {
  LONG value = *at;
  _ReadWriteBarrier();
  return value;
}
static inline void ATOMIC_Store(volatile LONG* at, LONG value) {
  _ReadWriteBarrier();
  *at = value;
}
static inline LONG ATOMIC_Exchange(volatile LONG* at, LONG value) { return _InterlockedExchange(at, value); }
static inline LONG ATOMIC_CompareExchange(volatile LONG* at, LONG value, LONG expected) {
  return _InterlockedCompareExchange(at, value, expected);
}

#endif
