/*
 * Clears memory through memset, which is not called for 0 bytes.
 */
#include "zerobytes.h"

#include <string.h>

void ZeroBytes(void* address, UINT n) {
  if (n > 0) memset(address, 0, n);
}
