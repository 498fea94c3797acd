// Window message names for the log's "WindowMessage" record.
#pragma once

#include <windows.h>

// The platform's name for a window message number, or null when the table
// has no row for it.
const char* LOG_MessageName(UINT msg);
