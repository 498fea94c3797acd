// One of the concurrent writers: appends `count` records of every kind to the
// trace log as writer `id` (logwriter.h). It starts writing when its standard
// input ends, so that a test can let all writers go at once.
#include <stdio.h>
#include <stdlib.h>

#include "gwp.h"
#include "log.h"
#include "logwriter.h"
#include "msgmap.h"

using namespace logwriter;

// WM_TIMER's handler routes a WM_USER, which the default procedure answers.
// The map is made by hand, as MSGMAP_Add would write records of its own.
LRESULT CALLBACK Echo(HWND, UINT, WPARAM wParam, LPARAM) { return (LRESULT)wParam; }
LRESULT CALLBACK Nest(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam);
MSGMAP_ENTRY routedEntry = {WM_TIMER, Nest, 0};
MSGMAP routed = {1, &routedEntry};
LRESULT CALLBACK Nest(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  return GWP_Dispatch(hwnd, WM_USER, wParam, lParam, &routed, Echo);
}

int main(int argc, char** argv) {
  if (argc != 3 || atoi(argv[2]) > kStride) {
    fprintf(stderr, "usage: logwriter id count (count at most %d)\n", kStride);
    return 2;
  }
  int id = atoi(argv[1]);
  int count = atoi(argv[2]);
  MSGMAP* map = MSGMAP_New();
  GWP_TraceMessages(1);
  while (getchar() != EOF) {
  }
  for (int seq = 0; seq < count; ++seq) {
    int code = id * kStride + seq;
    switch (KindOf(id, seq)) {
      case kNote: LOG_Note(SOURCE_PATH, code, "writer"); break;
      case kGrowMap:
        // Neither of its records carries our line, so the count it grows
        // from is the code: "map->count" gives code + 1, "xrealloc" that
        // many entries' size. The entries beyond the last are never read.
        map->count = (UINT)code;
        MSGMAP_Add(WM_TIMER, DefWindowProcA, map);
        break;
      case kEntry: LOG_Entry(SOURCE_PATH, code, "writer"); break;
      case kNested: LOG_MsgMapNotFound(SOURCE_PATH, code, MessageOf(seq).msg); break;
      case kExit: LOG_Exit(SOURCE_PATH, code, "writer"); break;
      case kMessage: LOG_WindowMessage(SOURCE_PATH, code, MessageOf(seq).msg); break;
      case kRouted: GWP_Dispatch(NULL, WM_TIMER, (WPARAM)code, 0, &routed, Echo); break;
      case kKinds: break;
    }
  }
  MSGMAP_Delete(map);
  return 0;
}
