// Message boxes on the host, as Windows makes them: a window of the dialog
// class "#32770" titled with the caption, its text in a child whose
// identifier is 0xFFFF, and a modal loop that runs the thread's queue until
// WM_COMMAND with an answer (IDOK, ...) or WM_CLOSE (IDCANCEL) answers the
// box, or the box is destroyed (0). No one is there to press OK,
// so the layer answers for tests that do not care (HostCtl_AnswerMessageBoxes).
// Every box is also written to standard error and recorded for the tests
// without allocating: a box is shown when memory has run out.
#include "internal.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <hostctl.h>

namespace host {
namespace {

struct Box {
  HWND owner;
  UINT type;
  char caption[256];
  char text[4096];
};

const int kMaxBoxes = 256;
Box boxes[kMaxBoxes];
int boxCount = 0;

// The thread's boxes up now, innermost last, with their answers (0 while none).
struct Up {
  HWND hwnd;
  int answer;
};
const int kMaxUp = 16;
thread_local Up up[kMaxUp];
thread_local int upCount = 0;

const DWORD kAnswerAtOnce = 0;
DWORD answerAfter = kAnswerAtOnce;
const UINT_PTR kAnswerTimer = 0xB0C5;
const int kTextId = 0xFFFF;  // Windows' identifier of a box's text
// What the box's windows and loop need; with less the box is answered at once.
const size_t kRoom = 64 * 1024;

void Copy(char* to, size_t room, const char* from) {
  size_t n = strnlen(from, room - 1);
  memcpy(to, from, n);
  to[n] = '\0';
}

void WriteError(const char* text) {
  for (size_t left = strlen(text); left > 0;) {
    ssize_t n = write(2, text, left);
    if (n <= 0) return;
    text += n;
    left -= (size_t)n;
  }
}

void Record(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // Like the system's report lines: a line feed first, none at the end.
  WriteError("\n[");
  WriteError(caption);
  WriteError("] ");
  WriteError(text);
  if (boxCount == kMaxBoxes) return;
  Box& box = boxes[boxCount++];
  box.owner = owner;
  box.type = type;
  Copy(box.caption, sizeof box.caption, caption);
  Copy(box.text, sizeof box.text, text);
}

bool RoomForABox() {
  if (upCount == kMaxUp) return false;
  void* room = malloc(kRoom);
  free(room);
  return room != nullptr;
}

void Answer(HWND hwnd, int answer) {
  for (int i = 0; i < upCount; ++i)
    if (up[i].hwnd == hwnd && up[i].answer == 0) up[i].answer = answer;
}

// Centred on the 1024 x 768 screen, as a box without an owner is.
HWND MakeBox(LPCSTR text, LPCSTR caption) {
  SkipNextCheck();
  HWND box = CreateWindowExA(0, "#32770", caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 362, 309,
                             300, 150, nullptr, nullptr, nullptr, nullptr);
  if (!box) return nullptr;
  SkipNextCheck();
  CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE, 10, 10, 270, 60, box, (HMENU)(UINT_PTR)kTextId,
                  nullptr, nullptr);
  return box;
}

// The dialog loop: what is posted and every timer reach their windows while
// the box is up. A quit ends the box and stays for the program's own loop.
int RunBox(HWND box) {
  up[upCount++] = Up{box, 0};
  Up& self = up[upCount - 1];
  if (answerAfter == kAnswerAtOnce) {
    SkipNextCheck();
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  } else if (answerAfter != INFINITE) {
    SkipNextCheck();
    SetTimer(box, kAnswerTimer, answerAfter, nullptr);
  }
  while (self.answer == 0) {
    MSG msg;
    SkipNextCheck();
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == FALSE) {
      SkipNextCheck();
      PostQuitMessage((int)msg.wParam);
      self.answer = IDOK;  // what Wine's box returns for a quit
    } else if (got > 0) {
      SkipNextCheck();
      DispatchMessageA(&msg);
    }
    if (!Find(box)) break;  // destroyed under the box: Wine's box answers 0
  }
  int answer = self.answer;
  --upCount;
  Destroy(box);
  return answer;  // 0 for a box destroyed unanswered
}

LRESULT Dialog(WNDPROC defaultProc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Locked locked;
  switch (msg) {
    case WM_COMMAND: {
      // Under Wine the answers of a box's buttons end it, whatever buttons it
      // shows, and it returns the whole wParam; IDCLOSE, IDHELP and other
      // commands do nothing.
      WORD id = LOWORD(wParam);
      if ((id >= IDOK && id <= IDNO) || id == IDTRYAGAIN || id == IDCONTINUE) Answer(hwnd, (int)wParam);
      return 0;
    }
    case WM_CLOSE:
      Answer(hwnd, IDCANCEL);  // as under Wine, also for a box with OK alone
      return 0;
    case WM_TIMER:
      if (wParam == kAnswerTimer) Answer(hwnd, IDOK);
      return 0;
    default:
      return defaultProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dialog(DefProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK DialogProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dialog(DefProcW, hwnd, msg, wParam, lParam);
}

void ResetMessageBoxes() {
  boxCount = 0;
  upCount = 0;
  answerAfter = kAnswerAtOnce;
}

void AnswerMessageBoxes(DWORD afterMs) { answerAfter = afterMs; }

}  // namespace host

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  host::Locked locked;
  if (host::Fails("MessageBoxA")) return 0;
  if (owner && !host::Lookup(owner)) return 0;
  if (!caption) caption = "Error";  // Windows' caption when none is given
  if (!text) text = "";
  DWORD lastError = GetLastError();
  host::Record(owner, text, caption, type);
  int answer = IDOK;
  if (host::RoomForABox())
    if (HWND box = host::MakeBox(text, caption)) answer = host::RunBox(box);
  SetLastError(lastError);
  return answer;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  host::Locked locked;
  if (host::Fails("GetDlgItem")) return nullptr;
  host::Window* w = host::Lookup(dialog);
  if (!w) return nullptr;
  for (HWND child : w->zorder)
    if (host::Find(child)->id == (UINT_PTR)id) return child;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

void HostCtl_AnswerMessageBoxes(DWORD afterMs) {
  host::Locked locked;
  host::AnswerMessageBoxes(afterMs);
}

std::vector<HostMessageBox> HostCtl_MessageBoxes() {
  host::Locked locked;
  std::vector<HostMessageBox> all;
  for (int i = 0; i < host::boxCount; ++i) {
    const host::Box& box = host::boxes[i];
    all.push_back(HostMessageBox{box.owner, box.text, box.caption, box.type});
  }
  return all;
}
