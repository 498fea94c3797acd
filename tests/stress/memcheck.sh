#!/usr/bin/env bash
# One normal run of a host program under valgrind memcheck: no invalid access,
# no leak, and nothing still held at exit but what lives to the end by design
# (by-design.supp). Exit status 77 (skipped) when valgrind is not installed.
#
#   memcheck.sh PROGRAM log|nolog close|self
#
# log runs it with the trace log on; close waits until it waits for messages
# and closes it with SIGINT, as a user closes the window; self lets it end by
# itself. The program's exit status must be 0.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/waiting.sh"
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 77; }
program=$1 log=$2 ending=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if [ "$log" = log ]; then mkdir -p C:/temp && : >C:/temp/log.txt; fi

valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
  --suppressions="$here/by-design.supp" --log-file="$work/memcheck.txt" "$program" &
pid=$!
if [ "$ending" = close ]; then
  if ! await_message_wait "$pid" 60; then
    echo "the program never waited for a message"
    kill -KILL "$pid" 2>/dev/null
    cat memcheck.txt
    exit 1
  fi
  kill -INT "$pid"
fi
wait "$pid"
status=$?

fail() { echo "$1"; cat memcheck.txt; exit 1; }
[ "$status" -eq 99 ] && fail "memcheck found errors"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "ERROR SUMMARY: 0 errors" memcheck.txt || fail "memcheck's summary is not clean"
if [ "$log" = log ] && [ ! -s C:/temp/log.txt ]; then fail "nothing was logged"; fi
grep -E "in use at exit|suppressed:" memcheck.txt
