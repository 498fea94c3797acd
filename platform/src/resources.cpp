// System resources a window class names: cursors, icons and stock objects. Nothing
// is drawn here, so each is a distinct token.
#include "internal.h"

namespace {

// Programs here carry no resources: Wine's errors for a module's resource
// and for a system one that does not exist.
void NoSuchResource(HINSTANCE instance) {
  SetLastError(instance ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
}

}  // namespace

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  if (host::Fails("LoadCursorA")) return nullptr;
  WORD id = (WORD)(uintptr_t)cursorName;
  // The system cursors: IDC_ARROW (32512) to IDC_UPARROW, and IDC_SIZE to IDC_HELP.
  bool system = !instance && host::IsIntAtom(cursorName) &&
                ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651 && id != 32647));
  if (!system) {
    NoSuchResource(instance);
    return nullptr;
  }
  return (HCURSOR)(uintptr_t)(0x20000 + id);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) {
  if (host::Fails("LoadIconA")) return nullptr;
  WORD id = (WORD)(uintptr_t)iconName;
  // The system icons: IDI_APPLICATION (32512) to IDI_SHIELD.
  if (instance || !host::IsIntAtom(iconName) || id < 32512 || id > 32518) {
    NoSuchResource(instance);
    return nullptr;
  }
  return (HICON)(uintptr_t)(0x28000 + id);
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
