/*
 * Plays key presses, button presses and pointer moves, through SendInput on Windows and HostCtl
 * calls elsewhere. KeyDown and Button note in held what goes down and strike out what comes up,
 * and ReleaseInput works from that set. A press made by other means is not in it and stays down.
 */
#include "userinput.h"

#ifndef _WIN32
#include <hostctl.h>
#endif

#include <set>

namespace platformtest {
namespace {

std::set<BYTE> held;

#ifdef _WIN32
void Send(INPUT input) { SendInput(1, &input, sizeof input); }

void SendKey(BYTE vk, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  // The arrows and their neighbours share scan codes with the numeric pad; the extended flag tells
  // them apart.
  bool extended = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  Send(input);
}

void SendMouse(int x, int y, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 over the screen: the middle of a pixel.
  input.mi.dx = x * 65536 / GetSystemMetrics(SM_CXSCREEN) + 32;
  // On a screen 768 high, y 384 gives 32768 + 32 = 32800.
  input.mi.dy = y * 65536 / GetSystemMetrics(SM_CYSCREEN) + 32;
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
  Send(input);
}
#endif

}  // namespace

void KeyDown(BYTE vk) {
  held.insert(vk);
#ifdef _WIN32
  SendKey(vk, true);
#else
  HostCtl_KeyDown(vk);
#endif
}

void KeyUp(BYTE vk) {
  held.erase(vk);
#ifdef _WIN32
  SendKey(vk, false);
#else
  HostCtl_KeyUp(vk);
#endif
}

void Type(BYTE vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void MoveMouse(int x, int y) {
#ifdef _WIN32
  SendMouse(x, y, 0);
#else
  HostCtl_MouseMove(x, y);
#endif
}

void Button(BYTE vk, bool down) {
  if (down)
    held.insert(vk);
  else
    held.erase(vk);
#ifdef _WIN32
  POINT at;
  GetCursorPos(&at);
  DWORD flags = vk == VK_LBUTTON   ? (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)
                : vk == VK_RBUTTON ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                                   : (down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP);
  SendMouse(at.x, at.y, flags);
#else
  HostCtl_MouseButton(vk, down);
#endif
}

void ReleaseInput() {
  // A copy, because KeyUp and Button erase from held during the walk.
  std::set<BYTE> keys = held;
  for (BYTE vk : keys) {
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON)
      Button(vk, false);
    else
      KeyUp(vk);
  }
  MoveMouse(512, 384);
}

}  // namespace platformtest
