#!/usr/bin/env bash
# scripts/wine-run with a program that shows a message box (showbox.exe):
# with --answer-boxes the box is answered with OK and the run ends with the
# box's answer; without, our standard error names the waiting box, and a
# run ended by SIGTERM leaves no Wine process and no display behind.
#   wine_run.sh SHOWBOX.EXE
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
showbox=$(realpath "$1")
prefix=$root/build/wine-run/prefix
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  sed 's/^/  stderr: /' "$work/err" >&2
  exit 1
}
caption='"showbox\x09caption"' text='"Waiting for \"OK\""'

"$root/scripts/wine-run" --answer-boxes "$showbox" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "--answer-boxes: exit status $status, not 1 (IDOK)"
grep -qxF "wine-run: answering the message box $caption with OK: $text" "$work/err" ||
  fail "--answer-boxes: the box is not named"
echo "--answer-boxes: answered $caption, exit status 1"

# Every process of the run has this TMPDIR in its environment.
mkdir "$work/tmp"
TMPDIR=$work/tmp "$root/scripts/wine-run" "$showbox" 2>"$work/err" &
run=$!
notice="wine-run: the message box $caption waits for an answer: $text (--answer-boxes answers every box)"
for _ in $(seq 600); do grep -qxF "$notice" "$work/err" && break; sleep 0.1; done
grep -qxF "$notice" "$work/err" || { kill -TERM $run; wait $run; fail "waited 60 s for the notice of the waiting box"; }
echo "without it: $notice"
kill -TERM $run
wait $run
status=$?
[ "$status" = 143 ] || fail "ended by SIGTERM: exit status $status, not 143"
for environ in /proc/[0-9]*/environ; do
  if grep -qzxF "TMPDIR=$work/tmp" "$environ" 2>/dev/null; then
    fail "left running after the run: $(tr '\0' ' ' <"${environ%environ}cmdline")"
  fi
done
echo "ended by SIGTERM: exit status 143, nothing of the run left running"
