// Message boxes on the host: no one is there to press OK, so a box is written
// to standard error, recorded for the tests, and answered at once. It is shown
// when memory has run out, so nothing here allocates.
#include "internal.h"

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

}  // namespace

void ResetMessageBoxes() { boxCount = 0; }

}  // namespace host

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (host::Fails("MessageBoxA")) return 0;
  if (owner && !host::Lookup(owner)) return 0;
  if (!caption) caption = "Error";  // Windows' caption when none is given
  if (!text) text = "";
  // Like the system's report lines: a line feed first, none at the end.
  host::WriteError("\n[");
  host::WriteError(caption);
  host::WriteError("] ");
  host::WriteError(text);
  if (host::boxCount < host::kMaxBoxes) {
    host::Box& box = host::boxes[host::boxCount++];
    box.owner = owner;
    box.type = type;
    host::Copy(box.caption, sizeof box.caption, caption);
    host::Copy(box.text, sizeof box.text, text);
  }
  return IDOK;
}

std::vector<HostMessageBox> HostCtl_MessageBoxes() {
  std::vector<HostMessageBox> all;
  for (int i = 0; i < host::boxCount; ++i) {
    const host::Box& box = host::boxes[i];
    all.push_back(HostMessageBox{box.owner, box.text, box.caption, box.type});
  }
  return all;
}
