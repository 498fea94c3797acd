// The message groups of classic spy tools (msgcategory.h): ranges of message
// numbers, and the words that name the groups on the command line.
#include "msgcategory.h"

#include <string>


namespace {

struct Range {
  uint32_t first, last;
  TL_CATEGORY category;
};

// By number, so that numbers without a name fall in too.
const Range kRanges[] = {
    {0x0001, 0x0003, TL_WINDOW},    // create, destroy, move
    {0x0005, 0x0006, TL_WINDOW},    // size, activate
    {0x0007, 0x0008, TL_KEYBOARD},  // focus
    {0x000A, 0x000A, TL_WINDOW},    // enable
    {0x000B, 0x000B, TL_PAINT},     // set redraw
    {0x000C, 0x000E, TL_WINDOW},    // window text
    {0x000F, 0x000F, TL_PAINT},
    {0x0010, 0x0013, TL_WINDOW},    // close, end session, quit, query open
    {0x0014, 0x0015, TL_PAINT},     // erase background, system colours
    {0x0016, 0x0016, TL_WINDOW},
    {0x0018, 0x0018, TL_WINDOW},    // show window
    {0x001C, 0x001C, TL_WINDOW},    // activate app
    {0x001F, 0x001F, TL_WINDOW},    // cancel mode
    {0x0020, 0x0021, TL_MOUSE},     // set cursor, mouse activate
    {0x0022, 0x0022, TL_WINDOW},    // child activate
    {0x0024, 0x0024, TL_WINDOW},    // min/max info
    {0x0026, 0x0027, TL_PAINT},     // icon painting
    {0x0030, 0x0033, TL_WINDOW},    // fonts, hot keys
    {0x0037, 0x0037, TL_WINDOW},    // drag icon
    {0x0046, 0x0047, TL_WINDOW},    // window position
    {0x0050, 0x0051, TL_KEYBOARD},  // input language
    {0x007C, 0x007D, TL_WINDOW},    // style
    {0x007E, 0x007E, TL_PAINT},     // display change
    {0x007F, 0x0080, TL_WINDOW},    // icons
    {0x0081, 0x0086, TL_NONCLIENT},
    {0x0087, 0x0087, TL_KEYBOARD},  // dialog code
    {0x0088, 0x0088, TL_PAINT},     // sync paint
    {0x00A0, 0x00AD, TL_NONCLIENT}, // non-client mouse
    {0x00FF, 0x0109, TL_KEYBOARD},  // raw input, keys and characters
    {0x010D, 0x010F, TL_KEYBOARD},  // IME composition
    {0x0113, 0x0113, TL_TIMER},
    {0x0118, 0x0118, TL_TIMER},     // the system's caret timer
    {0x0132, 0x0138, TL_PAINT},     // control colours
    {0x0200, 0x020E, TL_MOUSE},
    {0x0210, 0x0210, TL_WINDOW},    // parent notify
    {0x0214, 0x0214, TL_WINDOW},    // sizing
    {0x0215, 0x0215, TL_MOUSE},     // capture changed
    {0x0216, 0x0216, TL_WINDOW},    // moving
    {0x0231, 0x0232, TL_WINDOW},    // size-move loop
    {0x0281, 0x0291, TL_KEYBOARD},  // IME
    {0x02A0, 0x02A0, TL_NONCLIENT},
    {0x02A1, 0x02A1, TL_MOUSE},
    {0x02A2, 0x02A2, TL_NONCLIENT},
    {0x02A3, 0x02A3, TL_MOUSE},
    {0x0312, 0x0312, TL_KEYBOARD},  // hot key
    {0x0317, 0x0318, TL_PAINT},     // print
};

}  // namespace

TL_CATEGORY TL_CategoryOf(uint32_t msg) {
  for (const Range& range : kRanges)
    if (msg >= range.first && msg <= range.last) return range.category;
  return TL_OTHER;
}

const char TL_CATEGORY_WORDS[] = "mouse, keyboard (or input), window, nonclient, paint, timer, other";

int TL_CategoryByWord(std::string_view word) {
  struct Word {
    const char* word;
    TL_CATEGORY category;
  };
  static const Word kWords[] = {{"mouse", TL_MOUSE},         {"keyboard", TL_KEYBOARD}, {"input", TL_KEYBOARD},
                                {"window", TL_WINDOW},       {"nonclient", TL_NONCLIENT},
                                {"non-client", TL_NONCLIENT}, {"paint", TL_PAINT},       {"painting", TL_PAINT},
                                {"timer", TL_TIMER},         {"other", TL_OTHER}};
  std::string lower;
  for (char c : word.substr(0, 16)) lower += c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
  for (const Word& w : kWords)
    if (lower == w.word) return w.category;
  return 0;
}
