#!/usr/bin/env bash
# xvfb.sh RIG: starts an Xvfb on a free display for the rig, writing its
# number to RIG/display and its process id to RIG/xvfb.pid (teardown.sh ends
# it). The user's own display is never touched.
set -euo pipefail
rig=${1:?rig directory}
mkdir -p "$rig"
rm -f "$rig/display"
exec 3>"$rig/display"
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
  </dev/null >"$rig/xvfb.log" 2>&1 &
echo $! >"$rig/xvfb.pid"
exec 3>&-
for _ in $(seq 200); do [ -s "$rig/display" ] && exit 0; sleep 0.05; done
echo "Xvfb did not start within 10 s" >&2
cat "$rig/xvfb.log" >&2
exit 1
