// Window message names for the log's "WindowMessage" record.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// The platform's name for a window message number, or null when the table
// has no row for it.
const char* LOG_MessageName(UINT msg);

#ifdef __cplusplus
}
#endif
