// Messages sent to another thread's window, as Windows delivers them: the
// window's thread handles them in its GetMessageA or while a send of its own
// waits, and the sender waits for the answer, handling the sends that come
// to it meanwhile, so that two threads sending to each other never lock up.
// InSendMessage is TRUE while such a message is handled.
#include "internal.h"

namespace host {

LRESULT SendAcross(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  Thread* me = Me();
  Sent sent = {w->hwnd, msg, wParam, lParam, me, false, 0};
  w->owner->incoming.push_back(&sent);
  Wake(w->owner);
  while (!sent.done)
    if (!ReceiveSent(me)) Block(me, kNever, "SendMessageA");
  return sent.result;
}

void Notify(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (Mine(w)) {
    Send(hwnd, msg, wParam, lParam);
    return;
  }
  w->owner->incoming.push_back(new Sent{hwnd, msg, wParam, lParam, nullptr, false, 0});
  Wake(w->owner);
}

namespace {

// The sender gets its answer however the handling ends (ExitThread in a
// handler unwinds through here).
struct Answer {
  Thread* me;
  Sent* sent;
  LRESULT result = 0;
  ~Answer() {
    --me->receiving;
    if (!sent->sender) {
      delete sent;
      return;
    }
    sent->result = result;
    sent->done = true;
    Wake(sent->sender);
  }
};

}  // namespace

bool ReceiveSent(Thread* me) {
  if (me->incoming.empty()) return false;
  Answer answer = {me, me->incoming.front()};
  me->incoming.pop_front();
  ++me->receiving;
  // A window gone before its turn answers 0, and leaves this thread's last
  // error alone.
  const Sent& sent = *answer.sent;
  if (Find(sent.hwnd)) answer.result = Send(sent.hwnd, sent.msg, sent.wParam, sent.lParam);
  return true;
}

void DropSends(Thread* t) {
  for (Sent* sent : t->incoming) {
    if (!sent->sender) {
      delete sent;
      continue;
    }
    sent->done = true;
    Wake(sent->sender);
  }
  t->incoming.clear();
}

}  // namespace host

BOOL WINAPI InSendMessage(void) {
  host::Locked locked;
  host::Thread* me = host::MeIfAny();
  return me && me->receiving > 0;
}
