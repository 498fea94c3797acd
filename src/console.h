// The console beneath a console program: whether its output is a terminal
// that shows colours.
#pragma once

// True when standard output is a console that takes colour escapes; asks a
// console that can but does not yet to take them.
bool CON_ColourConsole(void);
