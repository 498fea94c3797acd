#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Zero-fills n bytes from address on; touches nothing when n is 0.
void ZeroBytes(void* address, UINT n);

#ifdef __cplusplus
}
#endif
