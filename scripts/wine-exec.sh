#!/usr/bin/env bash
# Runs a Windows program under the project's Wine set-up (CTest's cross-compiling emulator).
here=$(cd "$(dirname "$0")" && pwd)
build=${TARVELO_BUILD_DIR:-$(pwd)}
source "$here/wine-env.sh" "$build"
exec "$WINE_BIN" "$@"
