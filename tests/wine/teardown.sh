#!/usr/bin/env bash
# Stops what setup.sh started.
rig=${1:?rig directory}
if [ -d "$rig/prefix" ]; then
  WINEPREFIX="$rig/prefix" wineserver -k 2>/dev/null || true
fi
if [ -f "$rig/xvfb.pid" ]; then
  kill "$(cat "$rig/xvfb.pid")" 2>/dev/null || true
  rm -f "$rig/xvfb.pid"
fi
exit 0
