#!/usr/bin/env bash
# kinds.sh PACKAGES: a project finds win32support among installed packages of
# every kind (PACKAGES/host, PACKAGES/win32, PACKAGES/win64, as scripts/test
# installs them): one of its own kind is taken, and one of another kind is
# passed over, CMake's list of the packages it did not take saying in the
# package's words what each was built for.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
packages=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
toolchains=lib/cmake/win32support/toolchains
win32=(-DCMAKE_TOOLCHAIN_FILE="$packages/win32/$toolchains/mingw-i686.cmake")
failures=0

# configure CASE PACKAGE... -- CMAKE OPTION...: configures examples/hello-c
# against the packages, in that order of search.
configure() {
  local name=$1 path=()
  shift
  while [ "$1" != -- ]; do path+=("$packages/$1") && shift; done
  shift
  cmake -S "$root/examples/hello-c" -B "$work/$name" -G Ninja \
    -DCMAKE_PREFIX_PATH="$(IFS=';'; echo "${path[*]}")" "$@" >"$work/$name.out" 2>&1
}
expect_refusal() {  # CASE WORDS
  if grep -qF -- "$2" "$work/$1.out"; then
    echo "$1: refused, $2"
  else
    echo "FAIL: $1: no refusal that says: $2" && sed 's/^/  /' "$work/$1.out" && failures=$((failures + 1))
  fi
}

configure host-for-win32 host -- "${win32[@]}" &&
  { echo "FAIL: a host package was taken for 32-bit Windows"; failures=$((failures + 1)); }
expect_refusal host-for-win32 "version: 1.0.0, built for the host, 64-bit; this project builds for Windows, 32-bit"

configure win32-for-host win32 -- &&
  { echo "FAIL: a Windows package was taken for the host"; failures=$((failures + 1)); }
expect_refusal win32-for-host "version: 1.0.0, built for Windows, 32-bit; this project builds for the host, 64-bit"

configure win64-for-win32 win64 -- "${win32[@]}" &&
  { echo "FAIL: a 64-bit package was taken for 32-bit Windows"; failures=$((failures + 1)); }
expect_refusal win64-for-win32 "version: 1.0.0, built for Windows, 64-bit; this project builds for Windows, 32-bit"

# With the wrong kinds first on the path, the right one is found after them.
if configure all-for-win32 win64 host win32 -- "${win32[@]}" &&
   grep -q "^win32support_DIR:PATH=$packages/win32/" "$work/all-for-win32/CMakeCache.txt"; then
  echo "all-for-win32: took $packages/win32, past win64 and host"
else
  echo "FAIL: all-for-win32: the 32-bit Windows package was not taken" && sed 's/^/  /' "$work/all-for-win32.out"
  failures=$((failures + 1))
fi
[ $failures = 0 ]
