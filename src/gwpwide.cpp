// Unicode window classes routed through the shared window procedure. The
// registry's keys are the class names as GetClassNameA reads them, so a
// Unicode name is kept converted to the ANSI code page, as Windows converts
// it for GetClassNameA.
#include "gwpwide.h"
#include "log.h"
#include "xmalloc.h"

bool GWP_WideDefault(WNDPROC proc) { return proc == DefWindowProcW; }

static ATOM RegisterWide(const void* description) { return RegisterClassW((const WNDCLASSW*)description); }

int GWP_RegisterClassW(const struct tagWNDCLASSW* description, MSGMAP* map, WNDPROC defProc) {
  // An ANSI default procedure would garble a Unicode window's text.
  if (defProc == DefWindowProcA) {
    LOG_SystemError(ERROR_INVALID_PARAMETER, "GWP_RegisterClassW", SOURCE_PATH, __LINE__);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WNDCLASSW* wide = (const WNDCLASSW*)description;
  int size = WideCharToMultiByte(CP_ACP, 0, wide->lpszClassName, -1, NULL, 0, NULL, NULL);
  if (size <= 0) {
    LOG_LastError("WideCharToMultiByte", SOURCE_PATH, __LINE__);
    return 0;
  }
  DWORD lastError = GetLastError();
  char* name = (char*)xmalloc(size);
  WideCharToMultiByte(CP_ACP, 0, wide->lpszClassName, -1, name, size, NULL, NULL);
  SetLastError(lastError);
  // Kept also when the class is refused: the refused entry, uncounted past
  // the registry's end, refers to it as a refused ANSI entry does to its name.
  return GWP_AddClass(name, map, defProc, RegisterWide, description);
}
