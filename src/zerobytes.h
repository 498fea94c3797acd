#pragma once

#include <windows.h>

// Zero-fills n bytes from address on; touches nothing when n is 0.
void ZeroBytes(void* address, UINT n);
