// System resources a window class names: cursors and stock objects. Nothing
// is drawn here, so each is a distinct token.
#include "internal.h"

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  if (host::Fails("LoadCursorA")) return nullptr;
  WORD id = (WORD)(uintptr_t)cursorName;
  // The system cursors: IDC_ARROW (32512) to IDC_UPARROW, and IDC_SIZE to IDC_HELP.
  bool system = !instance && host::IsIntAtom(cursorName) &&
                ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651 && id != 32647));
  if (!system) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);  // programs here carry no resources
    return nullptr;
  }
  return (HCURSOR)(uintptr_t)(0x20000 + id);
}

HGDIOBJ WINAPI GetStockObject(int object) {
  if (host::Fails("GetStockObject")) return nullptr;
  // Brushes 0-5, pens 6-8, fonts and the palette 10-17, DC brush and pen 18-19.
  if (object < 0 || object > 19 || object == 9) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return (HGDIOBJ)(uintptr_t)(0x30000 + 0x10 * object);
}
