#!/usr/bin/env bash
# Installs what is missing, builds, and runs tarvelo.exe under Wine (Xvfb when there is
# no display). Arguments are files to open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELO_BUILD:-$root/build}
bash "$root/scripts/install-deps.sh"
# Only the program is built. It is optimised whatever the folder's build type, which stays the
# tests' (Debug) so that the test command reuses the folder.
TARVELO_TARGET=tarvelo bash "$root/scripts/build.sh" "$build" Debug
source "$root/scripts/wine-env.sh" "$build"
xvfb_start
wine_prefix_init
args=()
for a in "$@"; do
  if [ -e "$a" ]; then args+=("Z:$(realpath "$a")"); else args+=("$a"); fi
done
trap 'xvfb_stop' EXIT
"$WINE_BIN" "$build/tarvelo.exe" "${args[@]}"
