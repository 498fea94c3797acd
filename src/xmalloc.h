// Checked memory: when memory runs out these report it and end the process
// with status 1, so callers never see an allocation failure.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void* xmalloc(int size);
void* xrealloc(void* block, int size);
void* xrelease(void* block);  // always null; store it back into the variable

#ifdef __cplusplus
}
#endif
