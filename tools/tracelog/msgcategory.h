// The message categories of classic spy tools, to filter a trace by.
#pragma once

#include <stdint.h>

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

// The category of a message number.
TL_CATEGORY TL_CategoryOf(uint32_t msg);

// A category by the word a user gives for it ("mouse", "keyboard", "input",
// "window", "nonclient", "paint", "timer", "other"), in any case, or 0.
int TL_CategoryByWord(std::string_view word);

// The words, for the message that lists them.
extern const char TL_CATEGORY_WORDS[];
