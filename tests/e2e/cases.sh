#!/usr/bin/env bash
# End-to-end checks of the Windows programs under Wine, as a user sees them.
#   cases.sh CASE
# with RIG (the rig of tests/wine), BIN (the programs' folder), PROBE (the
# probe tool), OBJDUMP (the target's) and POINTER_SIZE (4 or 8) in the
# environment. Each case prints what it saw.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
drive_c="$RIG/prefix/drive_c"
trap 'rm -rf "$work" "$drive_c/temp/log.txt"' EXIT
trap '' PIPE  # a probe that ended early must not take this script along

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

winpath() { printf 'Z:%s' "${1//\//\\}"; }

# probe [OPTION...] PROGRAM [ARG...]: runs a program of $BIN under the probe;
# the report goes to $work/report. With -pause, the command in $while_paused
# runs while the probe holds the window open. Every wait of the probe has a
# bound of its own (a minute at most); Wine that never comes back is ended
# after the sum of them all, and says so.
readonly PROBE_BOUND=240
probe() {
  local command=(timeout -k 10 "$PROBE_BOUND" "$here/../wine/run.sh" "$RIG" "$PROBE")
  while [ "${1:0:1}" = - ]; do
    case $1 in -show | -class | -until | -within) command+=("$1" "$2") && shift ;; *) command+=("$1") ;; esac
    shift
  done
  command+=("$(winpath "$BIN/$1.exe")" "${@:2}")
  # Wine's output goes to files, never to ctest's pipe: a Wine process that
  # the probe starts and that outlives it would hold that open.
  if [[ " ${command[*]} " != *" -pause "* ]]; then
    "${command[@]}" </dev/null >"$work/report" 2>"$work/wine-stderr" || probe_failed $? "$@"
  else
    # A FIFO, not a pipe of ours: Wine's own processes may keep a pipe open.
    rm -f "$work/resume" && mkfifo "$work/resume"
    "${command[@]}" <"$work/resume" >"$work/report" 2>"$work/wine-stderr" &
    local pid=$!
    exec 3>"$work/resume"
    for _ in $(seq 1200); do
      grep -qx paused "$work/report" && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    if grep -qx paused "$work/report"; then
      $while_paused
    elif kill -0 $pid 2>/dev/null; then
      kill $pid
      cat "$work/report"
      fail "waited 60 s for the probe to pause with the window shown: probe $*"
    fi
    echo >&3 2>/dev/null || true
    exec 3>&-
    wait $pid || probe_failed $? "$@"
  fi
  cat "$work/report"
}

probe_failed() {  # STATUS PROBE-ARGUMENTS...
  cat "$work/report" "$work/wine-stderr"
  [ "$1" = 124 ] && fail "waited $PROBE_BOUND s for the probe to end: probe ${*:2}"
  fail "probe ${*:2}"
}

has() { grep -qxF -- "$1" "$work/report" || fail "expected the line: $1"; }

# The n-th report line of a kind ("window", "child").
nth() { grep "^$1 " "$work/report" | sed -n "${2}p"; }

# WIDTH HEIGHT of the client area in the n-th window line.
client_size() { nth window "$1" | sed -E 's/.* client -?[0-9]+ -?[0-9]+ ([0-9]+) ([0-9]+) .*/\1 \2/'; }

ended_quietly() {
  has "stdin left 16 of 16"
  has 'stdout 0 ""'
  has 'stderr 0 ""'
  has "exit 0"
}

# Every program is a Windows executable of the build's kind (PE32 for i386,
# PE32+ for x86-64) and of its subsystem that imports system DLLs only.
case_executables() {
  local entry exe subsystem headers dll format=pei-i386 magic='010b\s+\(PE32\)'
  [ "$POINTER_SIZE" = 8 ] && format=pei-x86-64 magic='020b\s+\(PE32\+\)'
  for entry in "blankwin:Windows GUI" "clockwin:Windows GUI" "emptycon:Windows CUI"; do
    exe=$BIN/${entry%%:*}.exe subsystem=${entry#*:}
    headers=$("$OBJDUMP" -p "$exe")
    grep -E 'file format|^Magic|^Subsystem\s' <<<"$headers"
    grep -q "file format $format\$" <<<"$headers" || fail "$exe is no $format image"
    grep -qE "^Magic\s+$magic\$" <<<"$headers" || fail "$exe is not $magic"
    grep -qE "^Subsystem\s+[0-9a-f]+\s+\($subsystem\)$" <<<"$headers" || fail "$exe is not for $subsystem"
    for dll in $(sed -n 's/^\s*DLL Name: //p' <<<"$headers"); do
      echo "  imports $dll"
      case ${dll,,} in kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll) ;; *) fail "$exe imports $dll" ;; esac
    done
  done
}

# The client area's pixels at its centre and near its corners, from a
# screenshot of the rig's display.
shot_client_pixels() {
  import -display ":$(cat "$RIG/display")" -window root "$work/shot.png"
  local x y w h
  read -r x y w h < <(nth window 1 | sed -E 's/.* client (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+) .*/\1 \2 \3 \4/')
  for spot in "$((x + w / 2)) $((y + h / 2))" "$((x + 2)) $((y + 2))" "$((x + w - 3)) $((y + h - 3))"; do
    set -- $spot
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/^0,0: (\([0-9,]*\)).*/\1/p'
  done >"$work/pixels"
}

case_blankwin_window() {
  while_paused=shot_client_pixels probe -class 'src\demo0000.cpp' -pause -close blankwin
  nth window 1 | grep -qF 'window "src\demo0000.cpp" title "src\demo0000.cpp" ' || fail "class or title"
  nth window 1 | grep -q ' iconic 0$' || fail "not shown normally"
  echo "client pixels: $(tr '\n' ' ' <"$work/pixels")"
  [ "$(sort -u "$work/pixels")" = "64,64,64" ] || fail "the client area is not dark grey (64,64,64)"
  ended_quietly
}

case_blankwin_minimized() {
  probe -show 2 -class 'src\demo0000.cpp' -close blankwin
  nth window 1 | grep -q ' iconic 1$' || fail "not iconic"
  ended_quietly
}

readonly DATE_TIME='[0-9]{4} (January|February|March|April|May|June|July|August|September|October|November|December) [0-9]{2} T [0-9]{2}:[0-9]{2}:[0-9]{2} .+'

# Two labels, the upper and the lower half of the client area: "time goes
# here" and "count" at first; at the first refresh (after 2997 ms) "1" and
# the date and time.
case_clockwin_labels() {
  probe -class 'src\demo0001.cpp' -until 1 -close clockwin
  local w h
  read -r w h < <(client_size 1)
  [ "$(grep -c '^child ' "$work/report")" = 4 ] || fail "not two labels in each report"
  nth child 1 | grep -qixF "child \"STATIC\" text \"time goes here\" rect 0 0 $w $((h / 2))" || fail "upper label at first"
  nth child 2 | grep -qixF "child \"STATIC\" text \"count\" rect 0 $((h / 2)) $w $((h / 2))" || fail "lower label at first"
  nth child 3 | grep -qiE "^child \"STATIC\" text \"$DATE_TIME\" rect 0 0 $w $((h / 2))$" || fail "upper label after the refresh"
  nth child 4 | grep -qixF "child \"STATIC\" text \"1\" rect 0 $((h / 2)) $w $((h / 2))" || fail "lower label after the refresh"
  ended_quietly
}

case_clockwin_minimized() {
  probe -show 2 -class 'src\demo0001.cpp' -close clockwin
  nth window 1 | grep -q ' client -\?[0-9]* -\?[0-9]* 0 0 iconic 1$' || fail "not iconic with an empty client area"
  [ "$(grep -c '^child .* rect 0 0 0 0$' "$work/report")" = 2 ] || fail "labels not folded to 0 x 0"
  ended_quietly
}

# The log of a normal start, lines of other modules than the program's with
# their line numbers left out: each starts with a line feed, CR LF between.
start_log() {
  mkdir -p "$drive_c/temp"
  : >"$drive_c/temp/log.txt"
  probe -class "$1" -close "$2"
  ended_quietly
  sed -E 's/^\("src\\(xmalloc|msgmap|gwp)\.cpp" [0-9]+ /("src\\\1.cpp" - /' "$drive_c/temp/log.txt" >"$work/log"
  shift 2
  printf '\r\n%s' "$@" >"$work/expected"
  cmp "$work/expected" "$work/log" || {
    echo "expected:" && od -c "$work/expected" && echo "found:" && od -c "$drive_c/temp/log.txt"
    fail "the trace log"
  }
}

# A message map's entry holds a pointer between two UINTs, padded to the
# pointer's alignment: 12 bytes in the 32-bit build, 24 in the 64-bit one. A
# registry entry is four pointers: 16 or 32 bytes.
readonly ENTRY=$((3 * POINTER_SIZE)) CLASS=$((4 * POINTER_SIZE))
grown() { printf '("src\\xmalloc.cpp" - xrealloc %d)' "$1"; }

case_clockwin_log() {
  start_log 'src\demo0001.cpp' clockwin \
    '("src\demo0001.cpp" 42 WinMain)' \
    "$(grown $ENTRY)" '("src\msgmap.cpp" - map->count 1)' \
    "$(grown $((2 * ENTRY)))" '("src\msgmap.cpp" - map->count 2)' \
    "$(grown $((3 * ENTRY)))" '("src\msgmap.cpp" - map->count 3)' \
    "$(grown $((4 * ENTRY)))" '("src\msgmap.cpp" - map->count 4)' \
    '("src\demo0001.cpp" 47 WinMain)' \
    '("src\demo0001.cpp" 92 S_CreateWindow entry)' \
    '("src\demo0001.cpp" 97 S_CreateWindow)' \
    '("src\demo0001.cpp" 102 S_CreateWindow exit)' \
    '("src\demo0001.cpp" 49 WinMain)' \
    '("src\demo0001.cpp" 55 WinMain)'
}

case_blankwin_log() {
  start_log 'src\demo0000.cpp' blankwin \
    "$(grown $ENTRY)" '("src\msgmap.cpp" - map->count 1)' \
    "$(grown $CLASS)"
}

# With arguments or none: no window, nothing read or written, status 0.
case_emptycon() {
  probe emptycon
  ended_quietly
  probe emptycon one "two words" -three
  ended_quietly
}

"case_$1"
