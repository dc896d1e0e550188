#!/usr/bin/env bash
# Layers point down. Fails, naming each file and line, when a header is included from a layer
# above: documents/ includes nothing of editor/, search/, tools/, ui/ or app/, base/ nothing of
# the program's other areas, and editor/ and search/ include ui/ headers only in the *_win.cpp
# files (the ones that draw panels and lists may), app/ headers nowhere.
# Usage: scripts/check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

status=0
# Files the next checks pass over (a grep --exclude pattern); empty: none.
exclude=
# check FOLDER AREA...: no file under FOLDER includes a header of any AREA.
check() {
    local folder=$1
    shift
    [ -d "$folder" ] || return 0
    local areas
    areas=$(IFS='|'; echo "$*")
    local hits rc=0
    # "area/x.h", <area/x.h> and "../area/x.h"; a line commented out with // does not count.
    local -a options=(-rnE)
    [ -z "$exclude" ] || options+=(--exclude="$exclude")
    hits=$(grep "${options[@]}" "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*($areas)/" "$folder") || rc=$?
    if [ "$rc" -gt 1 ]; then
        echo "check-layers: cannot search $root/$folder" >&2
        exit 2
    fi
    [ -n "$hits" ] || return 0
    local file number text
    while IFS=: read -r file number text; do
        text=$(echo "$text" | sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//')
        echo "$file:$number: $text: $folder/${exclude:+ (other than $exclude)} may not include headers of ${*/%//}"
    done <<<"$hits"
    status=1
}

check documents editor search ui tools app
check base documents editor search ui tools app
check editor app
check search app
exclude='*_win.cpp'
check editor ui
check search ui

if [ "$status" -ne 0 ]; then
    echo "Layers point down: base < documents < editor, search < ui < app. Report through a seam instead" \
         "(documents/document_events.h, editor/editor_events.h) or move what both layers need down." >&2
fi
exit $status
