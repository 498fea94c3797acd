#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs one program under Wine in the
# rig that setup.sh prepared. The program's exit status is ours.
rig=${1:?rig directory}; shift
[ -s "$rig/display" ] || { echo "wine rig not set up in $rig" >&2; exit 125; }
export WINEPREFIX="$rig/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$(cat "$rig/display")"
exec wine "$@"
