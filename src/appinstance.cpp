// The program's instance handle, kept from start-up for the code that creates
// windows later on.
#include "appinstance.h"

static HINSTANCE appInstance;

void SetAppInstance(HINSTANCE instance) { appInstance = instance; }

HINSTANCE GetAppInstance(void) { return appInstance; }
