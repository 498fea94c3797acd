// The console beneath a console program: whether its output is one, and
// colour on it through the console's text attributes, which every Windows
// console and Wine's take (escape sequences are not shown as colour by all).
#pragma once

#include <windows.h>
#include <stdio.h>

#include <string_view>

// True when standard output is a console.
bool CON_ColourConsole(void);

// Writes `text` to `out`, which is standard output on a console, and turns
// the colour marks in it (ESC [ n m, with n 0, 1, 31, 33 or 35) into the
// console's text attributes.
void CON_Write(FILE* out, std::string_view text);

// The attributes for the codes of one mark ("1;31"), from the console's own.
WORD CON_Attributes(WORD plain, std::string_view codes);
