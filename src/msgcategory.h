// The message categories of classic spy tools, to filter a trace by.
#pragma once

#include <string_view>

enum TL_CATEGORY {
  TL_MOUSE = 1,
  TL_KEYBOARD = 2,  // keyboard and input: keys, characters, focus, IME
  TL_WINDOW = 4,    // window management: creation, size, position, activation
  TL_NONCLIENT = 8,
  TL_PAINT = 16,
  TL_TIMER = 32,
  TL_OTHER = 64
};

// The category of a message by its name in the log (WM_TIMER, #x020A).
TL_CATEGORY TL_Category(std::string_view name);

// A category by the word a user gives for it ("mouse", "keyboard", "input",
// "window", "nonclient", "paint", "timer", "other"), or 0.
int TL_CategoryByWord(std::string_view word);
