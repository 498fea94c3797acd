#!/usr/bin/env bash
# boot.sh PREFIX: boots a new Wine prefix at PREFIX (what was there goes) on
# the display in DISPLAY, and sets it up as the rig wants it. PREFIX holds
# .rig-booting while the boot runs and .rig-booted (the Wine version) once it
# is done, so that an interrupted boot is never taken for a booted prefix.
set -euo pipefail
prefix=${1:?prefix directory}
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
rm -rf "$prefix"
mkdir -p "$prefix"
: >"$prefix/.rig-booting"
wineboot -i </dev/null >/dev/null 2>&1
# No window manager runs on the rig: unmanaged windows make Wine's destroy
# of a visible window take milliseconds instead of two seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wineserver -w  # ends 3 s after its last client, the registry written to disk
wine --version >"$prefix/.rig-booted"
rm -f "$prefix/.rig-booting"
