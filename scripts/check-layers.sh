#!/usr/bin/env bash
# Layers point down: base < documents < tools < editor < search < ui < app. Fails, naming each
# file and line, when a file includes a header of a layer above its own: base/ includes no
# other area, documents/ only base/, tools/ only those two, editor/ also tools/, search/ also
# editor/, ui/ everything but app/. The three middle areas are siblings over documents/ with one
# direction between each two, the one the code has (the editors run completion and restyle the
# build output; the find panel and quick open drive the hex view). Only the files named below
# may include ui/ headers from below it.
# Usage: scripts/check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# Window files below ui/ that place or paint themselves in the main window: they may include
# ui/ headers (nothing else above them). One line each: file, then why.
ui_window_files=(
    editor/editor_subclass_win.cpp    # the editors' procedure runs the window's commands, shortcuts and themes
    editor/hex_view_win.cpp           # the hex view paints the editor area with the window's scroll strips
    search/find_panel_win.cpp         # a panel laid out, themed and keyed like the rest of the window
    search/outline_panel_win.cpp      # a panel painted in the theme, captioned as the menus, laid out by the window
    search/quick_open_win.cpp         # the palette sits over the main window and lists its commands
    search/results_list_win.cpp       # the results list painted in the theme's colours and fonts
    tools/completion_win.cpp          # ghost text painted in the theme's colours
    tools/build_runner_win.cpp        # lays the window out around the build output and asks over it
    tools/build_output_win.cpp        # the output pane laid out, themed and clicked like the window
)

status=0
# check FOLDER AREA...: no file under FOLDER includes a header of any AREA. With exempt=1 the
# files of ui_window_files pass.
exempt=0
check() {
    local folder=$1
    shift
    [ -d "$folder" ] || return 0
    local areas
    areas=$(IFS='|'; echo "$*")
    local hits rc=0
    # "area/x.h", <area/x.h> and "../area/x.h"; a line commented out with // does not count.
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*($areas)/" "$folder") || rc=$?
    if [ "$rc" -gt 1 ]; then
        echo "check-layers: cannot search $root/$folder" >&2
        exit 2
    fi
    [ -n "$hits" ] || return 0
    local file number text named
    while IFS=: read -r file number text; do
        if [ "$exempt" -eq 1 ]; then
            for named in "${ui_window_files[@]}"; do [ "$file" = "$named" ] && continue 2; done
        fi
        text=$(echo "$text" | sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//')
        echo "$file:$number: $text: $folder/ may not include headers of ${*/%//}"
        status=1
    done <<<"$hits"
}

check base documents tools editor search ui app
check documents tools editor search ui app
check tools editor search app
check editor search app
check search app
check ui app
exempt=1
check tools ui
check editor ui
check search ui

if [ "$status" -ne 0 ]; then
    echo "Layers point down: base < documents < tools < editor < search < ui < app. Report through a seam" \
         "instead (documents/document_events.h, editor/editor_events.h) or move what both layers need down." >&2
fi
exit $status
