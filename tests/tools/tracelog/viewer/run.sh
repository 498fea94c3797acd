#!/usr/bin/env bash
# The trace of a real program in a real viewer: runs PROGRAM (hellotrace,
# which traces its routed messages and ends by itself) with tracing on,
# exports its log with TRACELOG, and opens the export in speedscope (npm) in
# headless Chromium (Debian's), checking that its slices are there. npm's
# packages go into BUILD/node_modules, at the versions of package-lock.json.
# With SCREENSHOT, the viewer's picture of the trace is saved there.
#
#   tests/tools/tracelog/viewer/run.sh BUILD TRACELOG PROGRAM [SCREENSHOT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 tracelog=$(realpath "$2") program=$(realpath "$3") shot=${4:+$(realpath -m "$4")}
mkdir -p "$build"
build=$(realpath "$build")
if ! cmp -s "$here/package-lock.json" "$build/package-lock.json" || [ ! -d "$build/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$build/"
  (cd "$build" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$here/viewer.mjs" "$build/"  # beside its modules, where node finds them
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tracelog" on >/dev/null
"$program"
"$tracelog" export >trace.json
"$tracelog" off >/dev/null
node "$build/viewer.mjs" trace.json ${shot:+--screenshot "$shot"} \
  WM_CREATE WM_TIMER WM_SETTEXT WM_GETTEXT WM_CLOSE
