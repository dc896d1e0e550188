#!/usr/bin/env bash
# The layer check itself: run over a small made-up tree, it must name every include from a layer
# above or from the sibling the order puts above (with its file and line) and nothing else, and
# pass a tree without any; only the named window files may include ui/ from below it.
# Usage: check_layers_test.sh PATH_TO_CHECK_LAYERS_SH
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# file|text: written as the file's contents (\n separates lines).
allowed=(
    'documents/tabs_win.cpp|// Tabs.\n#include "documents/tabs.h"\n#include "documents/languages.h"\n#include "base/paths.h"'
    'documents/editor_text_win.cpp|#include "documents/editor_text.h"\n#include "documents/search_index.h"\n#include "editorconfig/parser.h"'
    'documents/commented.cpp|// #include "ui/layout.h" used to be here\n#include <windows.h>'
    'documents/named_like_ui.h|#include "documents/ui_state.h"\n#include "base/build_info.h"'
    'base/paths.cpp|#include "base/paths.h"\n#include <shlwapi.h>'
    'ui/layout_win.cpp|#include "documents/tabs.h"\n#include "ui/layout.h"\n#include "ui/startup_handoff.h"'
    'ui/commands_win.cpp|#include "search/find_panel.h"\n#include "tools/build_runner.h"\n#include "editor/hex_view.h"'
    'app/startup_win.cpp|#include "app/startup.h"\n#include "ui/main_window.h"\n#include "search/quick_open.h"'
    'editor/hex_view_win.cpp|#include "ui/scroll_strips.h"'
    'search/find_panel_win.cpp|#include "search/find_panel.h"\n#include "ui/themes.h"'
    'editor/editor_config.cpp|#include "editor/theme_colors.h"\n#include "documents/settings.h"'
    'editor/editor_config_win.cpp|#include "tools/build_output.h"\n#include "base/modal.h"'
    'editor/editor_subclass_win.cpp|#include "tools/completion.h"\n#include "ui/commands.h"\n#include "ui/shortcuts.h"'
    'search/quick_open_win.cpp|#include "editor/hex_view.h"\n#include "tools/build_runner.h"\n#include "ui/commands.h"'
    'search/outline_rules.cpp|#include "editor/languages.h"\n#include "documents/language_ids.h"'
    'tools/build_rules.cpp|#include "tools/build_runner.h"\n#include "documents/language_ids.h"\n#include "base/paths.h"'
    'tools/completion_win.cpp|#include "tools/completion.h"\n#include "ui/themes.h"'
)
# file|text|the place the check must report
forbidden=(
    'documents/open_save_win.cpp|// Opening.\n#include "documents/open_save.h"\n#include "ui/layout.h"|documents/open_save_win.cpp:3:'
    'documents/deep/nested.h|\n  #  include <ui/tab_bar.h>|documents/deep/nested.h:2:'
    'documents/relative.cpp|#include "../ui/themes.h"|documents/relative.cpp:1:'
    'documents/f.cpp|#include "documents/tabs.h"\n#include "editor/languages.h"|documents/f.cpp:2:'
    'documents/g.cpp|#include <search/find_all.h>|documents/g.cpp:1:'
    'documents/h.h|#include "../tools/build_runner.h"|documents/h.h:1:'
    'documents/i.cpp|// Session.\n\n#include "app/startup.h"|documents/i.cpp:3:'
    'base/modal.cpp|#include "base/modal.h"\n#include "documents/settings.h"|base/modal.cpp:2:'
    'base/a.h|#include "editor/x.h"|base/a.h:1:'
    'base/b.h|#include "search/x.h"|base/b.h:1:'
    'base/c.h|#include "tools/x.h"|base/c.h:1:'
    'base/d.h|#include "app/x.h"|base/d.h:1:'
    'base/e.h|#include "ui/x.h"|base/e.h:1:'
    'editor/language_styles.cpp|#include "editor/languages.h"\n#include "ui/themes.h"|editor/language_styles.cpp:2:'
    'editor/editor_events.h|#include "ui/layout.h"|editor/editor_events.h:1:'
    'search/quick_open.cpp|#include "ui/commands.h"|search/quick_open.cpp:1:'
    'search/quick_open_win.h|#include "ui/menu_model.h"|search/quick_open_win.h:1:'
    'editor/printing_win.cpp|#include "app/startup.h"|editor/printing_win.cpp:1:'
    'search/results_list_win.cpp|#include "app/startup.h"|search/results_list_win.cpp:1:'
    'tools/build_rules_win.cpp|#include "tools/build_runner.h"\n#include "editor/languages.h"|tools/build_rules_win.cpp:2:'
    'tools/hash.cpp|#include <search/find_all.h>|tools/hash.cpp:1:'
    'tools/update_check.h|#include "../app/startup.h"|tools/update_check.h:1:'
    'tools/keccak_win.cpp|#include "ui/main_window.h"|tools/keccak_win.cpp:1:'
    'tools/build_output_win.cpp|#include "ui/layout.h"\n#include "editor/editor_config.h"|tools/build_output_win.cpp:2:'
    'editor/editor_theme_win.cpp|#include "search/find_panel.h"|editor/editor_theme_win.cpp:1:'
    'editor/hex_search.cpp|#include "search/find_replace.h"|editor/hex_search.cpp:1:'
    'editor/typing_assist_win.cpp|#include "ui/themes.h"|editor/typing_assist_win.cpp:1:'
    'editor/old/hex_view_win.cpp|#include "ui/side_bar.h"|editor/old/hex_view_win.cpp:1:'
    'search/outline_panel_win.cpp|#include "ui/side_bar.h"\n#include "app/startup.h"|search/outline_panel_win.cpp:2:'
    'search/find_all_win.cpp|#include "search/find_all.h"\n#include "ui/side_bar.h"|search/find_all_win.cpp:2:'
    'ui/about_box_win.cpp|#include "ui/themes.h"\n#include "app/startup.h"|ui/about_box_win.cpp:2:'
    'ui/menu_bar.h|#include <app/startup.h>|ui/menu_bar.h:1:'
)

write() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%b\n' "$2" >"$tree/$1"
}

for entry in "${allowed[@]}"; do
    IFS='|' read -r file text <<<"$entry"
    write "$file" "$text"
done
output=$(bash "$check" "$tree" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "a tree without upward includes fails the check (exit $rc): $output"

for entry in "${forbidden[@]}"; do
    IFS='|' read -r file text place <<<"$entry"
    write "$file" "$text"
done
output=$(bash "$check" "$tree" 2>&1)
rc=$?
[ "$rc" -eq 1 ] || fail "upward includes pass the check (exit $rc)"
for entry in "${forbidden[@]}"; do
    IFS='|' read -r file text place <<<"$entry"
    grep -qF "$place" <<<"$output" || fail "not reported: $place"
done
for entry in "${allowed[@]}"; do
    IFS='|' read -r file text <<<"$entry"
    grep -qF "$file:" <<<"$output" && fail "reported although allowed: $file"
done
reported=$(grep -cE '^[a-z/_]+\.(h|cpp):[0-9]+: ' <<<"$output")
[ "$reported" -eq "${#forbidden[@]}" ] || fail "expected ${#forbidden[@]} reports, got $reported: $output"

if [ "$failures" -ne 0 ]; then
    echo "check-layers output:"
    echo "$output"
    exit 1
fi
echo "check-layers: ${#forbidden[@]} upward includes reported, ${#allowed[@]} allowed files passed"
