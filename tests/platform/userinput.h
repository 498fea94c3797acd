// The user at the keyboard and the mouse, for tests that run on both
// targets: under Wine the input goes through SendInput, on the host through
// the layer's test controls. Either way it reaches the test's windows as the
// platform makes it.
#pragma once

#include <windows.h>

namespace platformtest {

void KeyDown(BYTE vk);
void KeyUp(BYTE vk);
void Type(BYTE vk);  // down and up
void MoveMouse(int x, int y);  // to a point on the screen
void Button(BYTE vk, bool down);  // VK_LBUTTON, VK_RBUTTON or VK_MBUTTON, where the pointer is
// Lets go of every key and button pressed and puts the pointer back in the
// middle of the screen, where the rig keeps it away from the tests' windows.
void ReleaseInput();

}  // namespace platformtest
