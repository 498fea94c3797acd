#!/usr/bin/env bash
# check.sh TARGET SOURCE PROGRAM [PROBE.EXE]
# Runs examples/hello (hello.cpp) or its C twin (hello.c), built from SOURCE
# for TARGET (host, win32 or win64), as a user would, with tracing on, and
# ends it: on the host, whose programs show nothing, by SIGTERM; under Wine,
# in scripts/wine-run's rig (whose --log makes the log file), by the probe of
# tests/e2e closing its window. Compares its exit status and its log with the
# table below.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=$1 source=$2 program=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/C:/temp"
log="$work/C:/temp/log.txt"

# Block sizes: a map entry and a registry entry hold pointers.
if [ "$target" = win32 ]; then sizes=(12 24 16); else sizes=(24 48 32); fi
line=$(grep -n 'LOG_Note(SOURCE_PATH, __LINE__, "WinMain")' "$source" | cut -d: -f1)
# The log: an empty first line, CR LF line ends, none after the last record.
sed 's/$/\r/' <<EOF | head -c -2 >"$work/expected"

("$(basename "$source")" $line WinMain)
("src\xmalloc.cpp" 24 xrealloc ${sizes[0]})
("src\msgmap.cpp" 40 map->count 1)
("src\xmalloc.cpp" 24 xrealloc ${sizes[1]})
("src\msgmap.cpp" 40 map->count 2)
("src\xmalloc.cpp" 24 xrealloc ${sizes[2]})
EOF

if [ "$target" = host ]; then
  : >"$log"  # tracing is on while the file exists; the library never makes it
  (cd "$work" && exec "$program") &
  pid=$!
  # Past its first record it catches SIGTERM, and closes its window as soon
  # as its message loop asks for a message.
  for _ in $(seq 600); do grep -q WinMain "$log" && break; sleep 0.1; done
  kill -TERM "$pid"
  wait "$pid"
  status=$?
else
  probe=$(realpath "$4")
  report=$("$root/scripts/wine-run" --log "$log" "$probe" -class hello -close "Z:${program//\//\\}")
  echo "$report"
  status=$(sed -n 's/^exit //p' <<<"$report")
fi
echo "exit status $status"
cat "$log"
echo
[ "$status" = 0 ] || { echo "$program: exit status ${status:-unknown}, not 0" >&2; exit 1; }
if ! cmp -s "$work/expected" "$log"; then
  echo "$program: the log differs from the expected one:" >&2
  diff <(cat -A "$work/expected") <(cat -A "$log") >&2
  exit 1
fi
