// The class registry on a platform without Unicode window procedures (the
// host's, until it has them): no default procedure can be of the wrong kind.
#include "gwpwide.h"

bool GWP_WideDefault(WNDPROC) { return false; }
