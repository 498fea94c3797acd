// Messages sent to another thread's window, as Windows delivers them: the
// window's thread handles them in its GetMessageA or while a send of its own
// waits, and the sender waits for the answer, handling the sends that come
// to it meanwhile, so that two threads sending to each other never lock up.
// InSendMessage is TRUE while such a message is handled.
#include "internal.h"

namespace host {

LRESULT SendAcross(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool unicode) {
  Thread* me = Me();
  Sent sent = {w->hwnd, msg, wParam, lParam, me, false, 0, nullptr, unicode};
  w->owner->incoming.push_back(&sent);
  Changed(w->owner);  // something for its GetMessageA, as a post is (an idle hook running meanwhile looks again)
  while (!sent.done)
    if (!ReceiveSent(me)) Block(me, kNever, unicode ? "SendMessageW" : "SendMessageA");
  return sent.result;
}

void RunOn(Thread* t, void (*run)(HWND hwnd), HWND hwnd) {
  if (t == Me()) {
    run(hwnd);
    return;
  }
  t->incoming.push_back(new Sent{hwnd, 0, 0, 0, nullptr, false, 0, run, false});
  Changed(t);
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
  if (sent.run)
    sent.run(sent.hwnd);
  else if (Find(sent.hwnd))
    answer.result = SendAs(sent.hwnd, sent.msg, sent.wParam, sent.lParam, sent.unicode);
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
