// Message maps: window message numbers tied to handler procedures, searched
// in the order of addition; the first entry for a message wins.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MSGMAP_ENTRY {
  UINT msg;
  WNDPROC handler;
  UINT hits;
} MSGMAP_ENTRY;

typedef struct MSGMAP {
  UINT count;
  MSGMAP_ENTRY* entries;
} MSGMAP;

MSGMAP* MSGMAP_New(void);
void MSGMAP_Add(UINT msg, WNDPROC handler, MSGMAP* map);
WNDPROC MSGMAP_Find(UINT msg, MSGMAP* map);
int MSGMAP_Delete(MSGMAP* map);

#ifdef __cplusplus
}
#endif
