#!/usr/bin/env bash
# traffic.sh LOG CLASS=WINDOW[@THREAD]...: the routed messages of a trace log
# as a table that the host and Wine must both give, 32-bit and 64-bit alike.
#
# A line a message, in the order each thread routed them, every thread's
# messages apart (the main thread's first):
#
#   THREAD: . . WINDOW NAME WPARAM LPARAM [HOW] -> ANSWER RESULT
#
# with a dot for each message of the thread that it is nested in (counted
# from the records' pairs, not read from them), the window named by its class
# (CLASS=WINDOW; a class not named stands as it is), and every value that is a
# handle, a pointer or a thread id shown as "-": a parameter is shown only for
# the messages whose parameter is a plain value, a result only where it is no
# handle. Values drop their leading zeros; a negative one is shown as its low
# 32 bits. THREAD is the one named with the class of the thread's first
# window (main when none is); logs whose records carry no thread id are
# split by those names alone. The WM_NULLs that a driver posts (nested in
# nothing, from the loop) are left out, and so are the messages that only
# Wine's display driver sends (WM_GETICON, WM_QUERYNEWPALETTE, WM_IME_*), as
# the platform's own traffic tables leave them out.
set -euo pipefail
log=$1
shift
tr -d '\r' <"$log" | sed -nE '
  s/^\("[^"]*" [0-9]+ message (-?[0-9]+) (0x[0-9A-F]+) "([^"]*)" ([^ ]+) (0x[0-9A-F]+) (0x[0-9A-F]+)( [0-9]+ ([0-9]+) [0-9]+ ([a-z]+))?\)$/M\t\1\t\2\t\3\t\4\t\5\t\6\t\8\t\9/p
  s/^\("[^"]*" [0-9]+ result (-?[0-9]+) (0x[0-9A-F]+) ([^ ]+) ([a-z]+) (0x[0-9A-F]+)( [0-9]+ [0-9]+ ([0-9]+))?\)$/R\t\1\t\2\t\3\t\4\t\5\t\7/p' |
awk -F'\t' -v names="$(printf '%s\n' "$@")" '
function value(hex) {
  hex = substr(hex, 3)
  if (length(hex) == 16 && substr(hex, 1, 8) == "FFFFFFFF") hex = substr(hex, 9)
  sub(/^0+/, "", hex)
  return "0x" (hex == "" ? "0" : hex)
}
function show(i) { print threadName[lineThread[i]] ": " line[i] (answered[i] ? "" : " -> no result") }
function program(name) { return name ~ /^#x[89AB][0-9A-F][0-9A-F][0-9A-F]$/ }
BEGIN {
  n = split(names, list, "\n")
  for (i = 1; i <= n; ++i) {
    if (list[i] == "") continue
    split(list[i], parts, "=")
    split(parts[2], place, "@")
    window[parts[1]] = place[1]
    home[parts[1]] = place[2] == "" ? "main" : place[2]
  }
  input = "WM_KEYFIRST WM_KEYDOWN WM_KEYUP WM_CHAR WM_DEADCHAR WM_SYSKEYDOWN WM_SYSKEYUP WM_SYSCHAR " \
          "WM_MOUSEMOVE WM_LBUTTONDOWN WM_LBUTTONUP WM_LBUTTONDBLCLK WM_RBUTTONDOWN WM_RBUTTONUP " \
          "WM_MBUTTONDOWN WM_MBUTTONUP WM_MOUSEWHEEL WM_SIZE WM_MOVE WM_SHOWWINDOW WM_SYSCOMMAND " \
          "WM_CLOSE WM_DESTROY WM_NCDESTROY WM_PAINT WM_NULL WM_QUIT WM_NCHITTEST"
  n = split(input, list, " ")
  for (i = 1; i <= n; ++i) wvalue[list[i]] = lvalue[list[i]] = 1
  n = split("WM_TIMER WM_GETTEXT WM_SETTEXT WM_NCCALCSIZE WM_NCACTIVATE WM_ACTIVATE " \
            "WM_ACTIVATEAPP WM_PARENTNOTIFY WM_WINDOWPOSCHANGING " \
            "WM_WINDOWPOSCHANGED WM_CREATE WM_NCCREATE WM_GETMINMAXINFO WM_STYLECHANGING " \
            "WM_STYLECHANGED", list, " ")
  for (i = 1; i <= n; ++i) wvalue[list[i]] = 1
  lvalue["WM_SETCURSOR"] = 1
  n = split("WM_GETICON WM_QUERYNEWPALETTE WM_IME_SETCONTEXT WM_IME_NOTIFY WM_IME_SELECT", list, " ")
  for (i = 1; i <= n; ++i) driverOnly[list[i]] = 1
  n = split("WM_CTLCOLORMSGBOX WM_CTLCOLOREDIT WM_CTLCOLORLISTBOX WM_CTLCOLORBTN WM_CTLCOLORDLG " \
            "WM_CTLCOLORSCROLLBAR WM_CTLCOLORSTATIC WM_GETFONT WM_QUERYDRAGICON", list, " ")
  for (i = 1; i <= n; ++i) handle[list[i]] = 1
}
$1 == "M" {
  hwnd = $3; class = $4; name = $5; tid = $8; how = $9
  label = class in window ? window[class] : class
  labelOf[hwnd] = label
  key = tid != "" ? tid : (class in home ? home[class] : "main")
  threadOf[hwnd] = key
  if (!(key in threadName)) {
    threadName[key] = class in home ? home[class] : "main"
    order[++threads] = key
  }
  ++count
  skip[count] = (name == "WM_NULL" && open[key] == 0 && (how == "" || how == "loop")) || name in driverOnly
  dots = ""
  for (i = 0; i < open[key]; ++i) dots = dots ". "
  w = wvalue[name] || program(name) ? value($6) : "-"
  l = lvalue[name] || program(name) ? value($7) : "-"
  line[count] = dots label " " name " " w " " l (how != "" ? " " how : "")
  lineThread[count] = key
  stack[key, open[key]++] = count
  pendingName[count] = name
  next
}
$1 == "R" {
  hwnd = $3; name = $4; tid = $7
  key = tid != "" ? tid : threadOf[hwnd]
  if (open[key] == 0) { print "a result without its message: " $0; bad = 1; next }
  at = stack[key, --open[key]]
  if (pendingName[at] != name) { print "the result of " name " where " pendingName[at] " was open"; bad = 1 }
  line[at] = line[at] " -> " $5 " " (handle[name] ? "-" : value($6))
  answered[at] = 1
}
END {
  for (t = 1; t <= threads; ++t) {
    key = order[t]
    if (threadName[key] != "main") continue
    for (i = 1; i <= count; ++i) if (lineThread[i] == key && !skip[i]) show(i)
  }
  for (t = 1; t <= threads; ++t) {
    key = order[t]
    if (threadName[key] == "main") continue
    for (i = 1; i <= count; ++i) if (lineThread[i] == key && !skip[i]) show(i)
  }
  exit bad
}'
