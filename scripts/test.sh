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
ctest --output-on-failure --timeout 900 "$@"
