// The user's steps on examples/realistic, the same on the host and under
// Wine: keys and clicks posted as the window system posts them (the key's
// repeat count and scan code in lParam, a key-up with bits 30 and 31 set), two
// resizes of the main window and, last, its close. After each step the user
// waits until the program has done with it, on every thread.
#pragma once

#include <windows.h>

enum RealisticTarget { kMainWindow, kLabel, kCanvas };

struct RealisticStep {
  RealisticTarget target;
  UINT msg;  // 0: MoveWindow(target, kX, kY, wParam, lParam) instead
  WPARAM wParam;
  LPARAM lParam;
};

const int kRealisticX = 20, kRealisticY = 20;  // where the program puts its window

const RealisticStep kRealisticSteps[] = {
    {kMainWindow, WM_KEYDOWN, 'H', 0x00230001},
    {kMainWindow, WM_KEYUP, 'H', (LPARAM)0xC0230001u},
    {kMainWindow, WM_KEYDOWN, 'I', 0x00170001},
    {kMainWindow, WM_KEYUP, 'I', (LPARAM)0xC0170001u},
    {kMainWindow, WM_KEYDOWN, VK_BACK, 0x000E0001},
    {kMainWindow, WM_KEYUP, VK_BACK, (LPARAM)0xC00E0001u},
    {kCanvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40)},
    {kCanvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 60)},
    {kCanvas, WM_LBUTTONUP, 0, MAKELPARAM(50, 60)},
    {kLabel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
    {kLabel, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)},
    {kMainWindow, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
    {kMainWindow, WM_KEYUP, VK_ESCAPE, (LPARAM)0xC0010001u},
    // Resized clear of the rig's mouse pointer, which rests at the centre of
    // its 1024 x 768 screen.
    {kMainWindow, 0, 460, 340},  // wider and taller
    {kMainWindow, 0, 460, 352},  // only taller
    {kMainWindow, WM_CLOSE, 0, 0},
};
