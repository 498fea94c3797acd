#pragma once

#include <windows.h>

// The program's instance handle, stored once at start-up.
void SetAppInstance(HINSTANCE instance);
HINSTANCE GetAppInstance(void);
