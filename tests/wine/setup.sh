#!/usr/bin/env bash
# setup.sh RIG [TEMPLATE]: starts the private test rig for one run of the
# Windows tests: an Xvfb on a free display and a new Wine prefix, kept warm by
# a persistent wineserver. With TEMPLATE, the prefix is a copy of a booted
# prefix kept there for every rig that names it (booted first when it is
# missing or of another Wine version): a copy takes a second or two, a boot
# 15 to 35. Nothing of the user's own display or prefix is touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rig=${1:?rig directory} template=${2:-}
"$here/teardown.sh" "$rig" || true
rm -rf "$rig"
"$here/xvfb.sh" "$rig"
export DISPLAY=":$(cat "$rig/display")"
if [ -n "$template" ]; then
  mkdir -p "$(dirname "$template")"
  exec 9>"$template.lock"
  flock 9  # one boots it, the others wait and copy
  [ "$(cat "$template/.rig-booted" 2>/dev/null)" = "$(wine --version)" ] || "$here/boot.sh" "$template"
  cp -a "$template" "$rig/prefix"
  exec 9>&-
else
  "$here/boot.sh" "$rig/prefix"
fi
export WINEPREFIX="$rig/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
setsid wineserver -p </dev/null >/dev/null 2>&1 || true
# A process of the rig's own, for as long as the rig lives, waiting on a FIFO
# that nothing writes to: Wine's desktop ends a few seconds after the last
# program, and the next program to open a window starts it again with that
# program's standard handles, which the desktop then holds open for a minute
# (a probe's pipes).
mkfifo "$rig/keep"
setsid wine cmd.exe /c pause <>"$rig/keep" >/dev/null 2>&1 &
# Wine's own services and desktop start here, not in the first test, which
# they would outlive holding its output open.
wineboot </dev/null >"$rig/wineboot.log" 2>&1
echo "wine rig ready: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
