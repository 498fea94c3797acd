#!/usr/bin/env bash
# check.sh host HELLO | check.sh win32 HELLO.EXE PROBE.EXE
# Runs hello as a user would, with tracing on, and ends it: on the host, whose
# programs show nothing, by SIGTERM; under Wine, in scripts/wine-run's rig,
# by the probe closing its window. Compares its exit status and its log with
# the table below.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
target=$1 program=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/C:/temp"
log="$work/C:/temp/log.txt"
: >"$log"  # tracing is on while the file exists; the library never makes it

# Block sizes: a map entry and a registry entry hold pointers.
if [ "$target" = host ]; then sizes=(24 48 32); else sizes=(12 24 16); fi
# The log: an empty first line, CR LF line ends, none after the last record.
sed 's/$/\r/' <<EOF | head -c -2 >"$work/expected"

("hello.cpp" 26 WinMain)
("src\xmalloc.cpp" 24 xrealloc ${sizes[0]})
("src\msgmap.cpp" 39 map->count 1)
("src\xmalloc.cpp" 24 xrealloc ${sizes[1]})
("src\msgmap.cpp" 39 map->count 2)
("src\xmalloc.cpp" 24 xrealloc ${sizes[2]})
EOF

if [ "$target" = host ]; then
  (cd "$work" && exec "$program") &
  pid=$!
  # Past its first record it catches SIGTERM, and closes its window as soon
  # as its message loop asks for a message.
  for _ in $(seq 100); do grep -q WinMain "$log" && break; sleep 0.1; done
  kill -TERM "$pid"
  wait "$pid"
  status=$?
else
  probe=$(realpath "$3")
  report=$("$root/scripts/wine-run" --log "$log" "$probe" -class hello -close "Z:${program//\//\\}")
  echo "$report"
  status=$(sed -n 's/^exit //p' <<<"$report")
fi
echo "exit status $status"
cat "$log"
echo
[ "$status" = 0 ] || { echo "hello: exit status ${status:-unknown}, not 0" >&2; exit 1; }
if ! cmp -s "$work/expected" "$log"; then
  echo "hello: the log differs from the expected one:" >&2
  diff <(cat -A "$work/expected") <(cat -A "$log") >&2
  exit 1
fi
