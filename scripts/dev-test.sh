#!/usr/bin/env bash
# For development: builds BUILD_DIR and runs one test program (unit, window or e2e) under
# Wine and Xvfb, passing the remaining arguments on (e.g. --gtest_filter=Encoding*).
# Usage: scripts/dev-test.sh BUILD_DIR unit|window|e2e [gtest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:?build dir}")
kind=${2:?unit, window or e2e}
shift 2
bash "$root/scripts/build.sh" "$build" Debug
export TARVELO_BUILD_DIR=$build
source "$root/scripts/wine-env.sh" "$build"
export TARVELO_FORCE_XVFB=1
xvfb_start
wine_prefix_init
mkdir -p "$build/artifacts"
export TARVELO_ARTIFACTS="Z:$build/artifacts"
if [ "$kind" = e2e ]; then
  rm -rf "$build/e2e-prefix"; cp -a "$WINEPREFIX" "$build/e2e-prefix"
  export WINEPREFIX="$build/e2e-prefix"
  export TARVELO_EXE="Z:$build/tarvelo.exe"
fi
trap 'wine_server_stop; xvfb_stop' EXIT
wine_server_start
"$WINE_BIN" "$build/tests/${kind}_tests.exe" "$@"
