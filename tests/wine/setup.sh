#!/usr/bin/env bash
# Starts the private test rig for one run of the Windows tests: an Xvfb on a
# free display and a freshly booted Wine prefix, kept warm by a persistent
# wineserver. Nothing of the user's own display or prefix is touched.
set -euo pipefail
rig=${1:?rig directory}
"$(dirname "$0")/teardown.sh" "$rig" || true
rm -rf "$rig"
mkdir -p "$rig"

exec 3>"$rig/display"
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
  </dev/null >"$rig/xvfb.log" 2>&1 &
echo $! >"$rig/xvfb.pid"
exec 3>&-
for _ in $(seq 100); do [ -s "$rig/display" ] && break; sleep 0.1; done
[ -s "$rig/display" ] || { echo "Xvfb did not start" >&2; cat "$rig/xvfb.log" >&2; exit 1; }

export WINEPREFIX="$rig/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$(cat "$rig/display")"
wineboot -i </dev/null >"$rig/wineboot.log" 2>&1
# No window manager runs on the rig: unmanaged windows make Wine's destroy
# of a visible window take milliseconds instead of two seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
setsid wineserver -p </dev/null >/dev/null 2>&1 || true
echo "wine rig ready: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
