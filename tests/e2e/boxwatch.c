/* boxwatch: watches the rig's desktop for message boxes (windows of class
   "#32770") and tells of each new one on its standard output:

     box TAB "CAPTION" TAB "TEXT"

   With -answer it also answers each as OK (WM_COMMAND IDOK, as a click on
   OK does). It runs until it is ended. Captions and texts are the program's:
   bytes outside printable ASCII (tabs among them) come out as \xNN. */
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#define SEEN_MAX 256

static HWND seen[SEEN_MAX];
static int seenCount;
static int answer;

static void PrintEscaped(const char* text) {
  const unsigned char* p;
  putchar('"');
  for (p = (const unsigned char*)text; *p; ++p) {
    if (*p == '"' || *p == '\\') printf("\\%c", *p);
    else if (*p < 0x20 || *p >= 0x7F) printf("\\x%02X", *p);
    else putchar(*p);
  }
  putchar('"');
}

static int Seen(HWND hwnd) {
  int i;
  for (i = 0; i < seenCount; ++i)
    if (seen[i] == hwnd) return 1;
  if (seenCount == SEEN_MAX) seenCount = 0; /* long gone by then */
  seen[seenCount++] = hwnd;
  return 0;
}

static BOOL CALLBACK Look(HWND hwnd, LPARAM unused) {
  char className[16], caption[256], text[1024] = "";
  HWND label;
  (void)unused;
  if (!GetClassNameA(hwnd, className, sizeof className) || strcmp(className, "#32770") != 0) return TRUE;
  if (!IsWindowVisible(hwnd) || Seen(hwnd)) return TRUE;
  GetWindowTextA(hwnd, caption, sizeof caption);
  label = GetDlgItem(hwnd, 0xFFFF); /* a message box's text */
  if (label) GetWindowTextA(label, text, sizeof text);
  printf("box\t");
  PrintEscaped(caption);
  putchar('\t');
  PrintEscaped(text);
  putchar('\n');
  if (answer) PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
  fflush(stdout);
  return TRUE;
}

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY); /* plain line feeds for the script that reads us */
  answer = argc > 1 && strcmp(argv[1], "-answer") == 0;
  for (;;) {
    EnumWindows(Look, 0);
    Sleep(50);
  }
}
