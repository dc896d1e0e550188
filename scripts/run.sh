#!/usr/bin/env bash
# Installs what is missing, builds, and runs tarvelo.exe under Wine (Xvfb when there is
# no display). Arguments are files to open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELO_BUILD:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build" Debug
source "$root/scripts/wine-env.sh" "$build"
xvfb_start
wine_prefix_init
args=()
for a in "$@"; do
  if [ -e "$a" ]; then args+=("Z:$(realpath "$a")"); else args+=("$a"); fi
done
trap 'xvfb_stop' EXIT
"$WINE_BIN" "$build/tarvelo.exe" "${args[@]}"
