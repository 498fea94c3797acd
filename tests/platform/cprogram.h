/* A window program as people write them in C, with the generic names of
   <windows.h> and <tchar.h>: its main window counts what the user does, lays
   out a child and a subclassed STATIC, and ends the loop when closed. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CPROGRAM {
  HWND main, child, label;
  int keys, clicks, labelMessages;
  TCHAR typed[16];
  RECT childRect, labelRect; /* in the main window's client coordinates, after the last WM_SIZE */
} CPROGRAM;

/* Registers the class (once), makes the main window, shows and updates it. */
HWND CProgram_Open(CPROGRAM* program, int x, int y, int width, int height);
/* The message loop, until WM_QUIT; its exit code. */
int CProgram_Loop(void);

#ifdef __cplusplus
}
#endif
