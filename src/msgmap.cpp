// Message maps: a handful of (message, handler) entries, searched in the
// order they were added, so the first entry for a message wins.
#include "msgmap.h"

#include <limits.h>
#include <stdio.h>

#include "log.h"
#include "msgmapsearch.h"
#include "xmalloc.h"
#include "zerobytes.h"

MSGMAP* MSGMAP_New(void) {
  MSGMAP* map = (MSGMAP*)xmalloc(sizeof(MSGMAP));
  if (!map) {  // xmalloc ends the process rather than return null
    printf("\n%s:%d: xmalloc of %u chars failed", SOURCE_PATH, __LINE__, (unsigned)sizeof(MSGMAP));
    return NULL;
  }
  ZeroBytes(map, sizeof(MSGMAP));
  return map;
}

void MSGMAP_Add(UINT msg, WNDPROC handler, MSGMAP* map) {
  if (!map) return;
  // Opened first, written last: the "xrealloc" record lands before this one.
  LOG_STREAM* log = LOG_Open();
  UINT count = map->count + 1;
  // The map stays whole until the new array is there: a failed xrealloc
  // shows a message box, and the handlers that run meanwhile may search it.
  // More entries than an int of bytes holds must not wrap to a small block:
  // -1 asks for more than any heap has.
  int size = count <= INT_MAX / sizeof(MSGMAP_ENTRY) ? (int)(count * sizeof(MSGMAP_ENTRY)) : -1;
  MSGMAP_ENTRY* entries = (MSGMAP_ENTRY*)xrealloc(map->entries, size);
  entries[count - 1].msg = msg;
  entries[count - 1].handler = handler;
  entries[count - 1].hits = 0;
  map->entries = entries;
  map->count = count;
  if (log) {
    LOG_Printf(log, "\n(\"%s\" %d", SOURCE_PATH, __LINE__);
    LOG_Printf(log, " map->count %lu", (unsigned long)map->count);
    LOG_Printf(log, ")");
    LOG_Close(log);
  }
}

WNDPROC MSGMAP_Find(UINT msg, MSGMAP* map) {
  if (!map) {
    LOG_Note(SOURCE_PATH, __LINE__, "MSGMAP_Find");
    return NULL;
  }
  if (!map->entries) {
    LOG_Note(SOURCE_PATH, __LINE__, "MSGMAP_Find");
    return NULL;
  }
  return MSGMAP_Search(msg, map);
}

int MSGMAP_Delete(MSGMAP* map) {
  if (map) {
    map->entries = (MSGMAP_ENTRY*)xrelease(map->entries);
    xrelease(map);
  }
  return 0;
}
