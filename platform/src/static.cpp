// The built-in "STATIC" class: a label whose text is the window text. There
// is nothing to paint, so the default procedure does all its work.
#include "internal.h"

namespace host {

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefProc(hwnd, msg, wParam, lParam);
}

}  // namespace host
