#!/usr/bin/env bash
# tracelog as a process on the host: a FIFO given as the log is read, and
# Ctrl-C (SIGINT) ends every command at once, whatever it is reading:
# /dev/zero, which never ends, or a FIFO whose writer never closes it.
#   tests/tools/tracelog/interrupt.sh TRACELOG
set -u
tracelog=$1
dir=$(mktemp -d)
trap 'exec 3>&- 4>&-; rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Waits until `pid` catches SIGINT (a background job of a script starts with
# it ignored) and then sits in a read of a pipe (`bytes` 0) or has read
# `bytes` bytes (-1: no more), for at most five seconds.
settled() {
  local pid=$1 bytes=$2 caught rchar
  for _ in $(seq 500); do
    caught=$(awk '/^SigCgt/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
    rchar=$(awk '/^rchar/ { print $2 }' "/proc/$pid/io" 2>/dev/null)
    if [ -n "$caught" ] && (( (16#$caught & 2) != 0 )); then
      if [ "$bytes" -lt 0 ]; then
        return 0
      elif [ "$bytes" -gt 0 ]; then
        [ "${rchar:-0}" -ge "$bytes" ] && return 0
      else
        grep -qs pipe "/proc/$pid/wchan" && return 0
      fi
    fi
    sleep 0.01
  done
  return 1
}

# Sends SIGINT and expects the command to end within five seconds, with `status`.
interrupt() {
  local what=$1 pid=$2 status=$3 got
  kill -INT "$pid"
  for _ in $(seq 500); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what went on after Ctrl-C"
    kill -KILL "$pid"
  fi
  wait "$pid"
  got=$?
  [ "$got" -eq "$status" ] || fail "$what ended with $got after Ctrl-C, not $status"
}

mkfifo "$dir/fifo"
printf '\r\n("p" 1 through a FIFO)' >"$dir/fifo" &
out=$(timeout 10 "$tracelog" show "$dir/fifo")
[ "$out" = "p:1: through a FIFO" ] || fail "show of a FIFO gave '$out'"

for command in summary show slow export; do
  "$tracelog" "$command" /dev/zero >/dev/null 2>&1 &
  pid=$!
  settled "$pid" $((64 << 20)) || fail "$command of /dev/zero read nothing"
  interrupt "$command of /dev/zero" "$pid" 130
done

exec 3<>"$dir/fifo"  # a writer that never closes
printf '\r\n("p" 1 note)' >&3
for command in summary show; do
  "$tracelog" "$command" "$dir/fifo" >/dev/null 2>&1 &
  pid=$!
  settled "$pid" 0 || fail "$command of a FIFO did not wait in a read"
  interrupt "$command of an open FIFO" "$pid" 130
done

printf '\r\n("p" 1 note)' >"$dir/log.txt"
"$tracelog" follow "$dir/log.txt" >"$dir/out.txt" 2>&1 &
pid=$!
settled "$pid" -1 || fail "follow did not catch Ctrl-C"
for _ in $(seq 500); do [ -s "$dir/out.txt" ] && break; sleep 0.01; done
interrupt "follow" "$pid" 0
[ "$(cat "$dir/out.txt")" = "p:1: note" ] || fail "follow showed '$(cat "$dir/out.txt")'"
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$failed"
