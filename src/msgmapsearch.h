// The search of a message map, shared by MSGMAP_Find and the shared window
// procedure, which does it inline on the way of every message (no call
// before the handler's). Inside the library only.
#pragma once

#include "msgmap.h"

// Threads that route with one map count its hits side by side: each count is
// read and written whole (relaxed, no lock), so that a hit of another thread
// may go uncounted but nothing tears. The compilers' own atomics; elsewhere
// (MSVC) an aligned UINT is read and written whole anyway.
static inline void MSGMAP_Hit(UINT* hits) {
#ifdef __GNUC__
  __atomic_store_n(hits, __atomic_load_n(hits, __ATOMIC_RELAXED) + 1, __ATOMIC_RELAXED);
#else
  ++*hits;
#endif
}

// The handler of the map's first entry for `msg`, counted as a hit, or null;
// the map and its entries must be there.
static inline WNDPROC MSGMAP_Search(UINT msg, const MSGMAP* map) {
  for (UINT i = 0; i < map->count; ++i) {
    MSGMAP_ENTRY* entry = &map->entries[i];
    if (entry->msg == msg) {
      MSGMAP_Hit(&entry->hits);
      return entry->handler;
    }
  }
  return NULL;
}
