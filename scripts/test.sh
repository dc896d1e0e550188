#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine and Xvfb.
# Usage: scripts/test.sh [ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELO_BUILD:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build" Debug

export TARVELO_BUILD_DIR=$build
source "$root/scripts/wine-env.sh" "$build"
xvfb_start
wine_prefix_init
# End-to-end tests run in a fresh prefix of their own, copied from the ready one.
rm -rf "$build/e2e-prefix"
cp -a "$WINEPREFIX" "$build/e2e-prefix"
cleanup() {
  WINEPREFIX="$build/e2e-prefix" wine_server_stop
  wine_server_stop
  xvfb_stop
}
trap cleanup EXIT
wine_server_start
WINEPREFIX="$build/e2e-prefix" wine_server_start
mkdir -p "$build/artifacts"
cd "$build"
rc=0
rm -rf "$build/test-results"; mkdir -p "$build/test-results"
ctest --output-on-failure --timeout 900 "$@" > "$build/ctest-console.log" 2>&1 || rc=$?
# Each test program's own counts, then CTest's report with its summary last.
for xml in "$build"/test-results/*.xml; do
  [ -e "$xml" ] || continue
  head -n 3 "$xml" | grep -o '<testsuites [^>]*' | head -n 1 |
    sed -E 's/.*tests="([0-9]+)" failures="([0-9]+)" disabled="([0-9]+)" errors="([0-9]+)".*/\1 cases, \2 failed, \4 errors/' |
    sed "s|^|$(basename "$xml" .xml): |"
done
# Skipped cases, each with its reason, so that nothing goes untested silently.
for xml in "$build"/test-results/*.xml; do
  [ -e "$xml" ] || continue
  tr '\n' ' ' < "$xml" | grep -o '<testcase name="[^"]*"[^>]*classname="[^"]*"[^>]*>[^<]*<skipped message="[^"]*"' |
    sed -E 's/<testcase name="([^"]*)".*classname="([^"]*)".*<skipped message="([^"]*)"/skipped: \2.\1: \3/' |
    sed -e 's/&quot;/"/g' -e 's/&amp;/\&/g' -e 's/&#x0A;/ /g' || true
done
cat "$build/ctest-console.log"
exit $rc
