#!/usr/bin/env bash
# Builds in release mode and runs every benchmark under Wine; each prints the program's
# figure, a baseline measured in the same run, and their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELO_BENCH_BUILD:-$root/build-bench}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build" Release -DTARVELO_BENCH=ON -DTARVELO_TESTS=OFF
source "$root/scripts/wine-env.sh" "$build"
xvfb_start
wine_prefix_init
trap 'wine_server_stop; xvfb_stop' EXIT
wine_server_start
# Without a window manager Wine waits two seconds for a hidden managed window to be withdrawn;
# the save benchmark shows and hides the progress window, so its windows stay unmanaged (as
# the window tests' do) and the figures hold the program's own cost.
"$WINE_BIN" reg add 'HKCU\Software\Wine\AppDefaults\atomic_save_bench.exe\X11 Driver' /v Managed /d N /f \
  </dev/null >/dev/null 2>&1 || true
# Best of five native ripgrep runs over a tree, in seconds (output to a file: rg stops at the
# first match when it writes to /dev/null).
rg_best() {
  local best= start end t
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N); rg --no-config -n "$@" >"$build/rg-out.txt" || true; end=$(date +%s%N)
    t=$(( end - start )); if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.6f", ns / 1e9 }'
}
# Find in files is timed against ripgrep run natively on the same tree in the same run.
find_in_files_bench() {
  local tree="$build/bench-find-tree" args=()
  # The tree is generated once (the same bytes every time): Wine reads freshly written files
  # several times slower for a while, which would hide the search behind the writing.
  if [ ! -f "$tree/.complete" ]; then
    rm -rf "$tree"
    "$WINE_BIN" "$1" --make-tree "Z:${tree//\//\\}" && sync && touch "$tree/.complete"
  fi
  if ! command -v rg >/dev/null && [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ripgrep >/dev/null || true
  fi
  if command -v rg >/dev/null; then
    args=(--rg-plain "$(rg_best -i needle "$tree")" --rg-regex "$(rg_best -i 'needle_[0-9]+' "$tree")"
          --rg1-plain "$(rg_best -j1 -i needle "$tree")" --rg1-regex "$(rg_best -j1 -i 'needle_[0-9]+' "$tree")")
  else
    echo "ripgrep not installed: no ratio against it"
  fi
  "$WINE_BIN" "$1" --tree "Z:${tree//\//\\}" "${args[@]}"
}
for exe in "$build"/bench/*_bench.exe; do
  [ -e "$exe" ] || continue
  echo "== $(basename "$exe" .exe)"
  if [ "$(basename "$exe")" = find_in_files_bench.exe ]; then find_in_files_bench "$exe"; continue; fi
  "$WINE_BIN" "$exe" "$@"
done
