#!/usr/bin/env bash
# realistic.sh PROGRAM.EXE DRIVER.EXE [--print]
# examples/realistic under Wine, in scripts/wine-run's rig with tracing on,
# driven by realistic_drive through the steps of realistic_steps.h; its
# routed messages, as traffic.sh tabulates them, must be realistic.traffic
# line for line (the host's run must give the same table). --print prints
# the table instead.
#   realistic.sh --log LOG [--print]: the same for a log written elsewhere.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows=(realistic=main Static=label "realistic canvas=canvas" "realistic status=status@status")

if [ "$1" = --log ]; then
  log=$2
else
  program=$(realpath "$1") driver=$(realpath "$2")
  log=$work/log.txt
  report=$("$root/scripts/wine-run" --log "$log" "$driver" "Z:${program//\//\\}")
  grep -qx "exit 0" <<<"$report" || { echo "$report"; echo "FAIL: the driver's run did not end with exit 0" >&2; exit 1; }
fi
"$here/traffic.sh" "$log" "${windows[@]}" >"$work/traffic" || { cat "$work/traffic"; echo "FAIL: the log's records do not pair up" >&2; exit 1; }
if [ "${3:-}" = --print ]; then
  cat "$work/traffic"
  exit 0
fi
if ! diff -u "$here/realistic.traffic" "$work/traffic" >"$work/diff"; then
  cat "$work/diff"
  echo "FAIL: the traffic differs from tests/e2e/realistic.traffic (above: - expected, + seen)" >&2
  exit 1
fi
echo "$1: the traffic is realistic.traffic's, $(wc -l <"$work/traffic") messages"
