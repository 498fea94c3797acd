// Checked memory: a caller never sees an allocation fail for a positive size,
// because running out of memory is reported here and ends the process.
#include "xmalloc.h"

#include <stdio.h>
#include <stdlib.h>

#include "log.h"

void* xmalloc(int size) {
  if (size <= 0) return NULL;
  void* block = malloc((size_t)size);
  if (!block) {
    LOG_LastError("malloc", SOURCE_PATH, __LINE__);
    printf("\n%s:%d: Could not allocate %d chars.", SOURCE_PATH, __LINE__, size);
    exit(1);
  }
  return block;
}

void* xrealloc(void* block, int size) {
  LOG_STREAM* log = LOG_Open();
  if (log) {
    LOG_Printf(log, "\n(\"%s\" %d", SOURCE_PATH, __LINE__);
    LOG_Printf(log, " xrealloc %d", size);
    LOG_Printf(log, ")");
    LOG_Close(log);
  }
  if (size == 0) {  // realloc's own answer to 0 differs between run-times
    free(block);
    return NULL;
  }
  // A negative size, widened with its sign, asks for more than any heap has.
  void* resized = realloc(block, (size_t)size);
  if (!resized) {
    LOG_LastError("xrealloc", SOURCE_PATH, __LINE__);
    exit(1);
  }
  return resized;
}

void* xrelease(void* block) {
  free(block);
  return NULL;
}
