#!/usr/bin/env bash
# The program links with --allow-multiple-definition so that stand-ins for pending features
# (pending_for_*.cpp) give way to real definitions. This check keeps that from hiding a
# clash: no external symbol may be defined by two of the program's own objects, and a
# stand-in must go once the real definition exists (a stand-in object such as a
# std::wstring would otherwise be constructed and destroyed twice).
# Usage: check-one-definition.sh OBJECT...
set -euo pipefail
nm=x86_64-w64-mingw32-nm
objdump=x86_64-w64-mingw32-objdump
for obj in "$@"; do
  # Inline functions, templates and the like live in COMDAT sections named .text$SYMBOL.
  comdat=$("$objdump" -h "$obj" | awk '$2 ~ /\$/ { sub(/^[^$]*\$/, "", $2); print $2 }' | sort -u)
  "$nm" --defined-only --extern-only "$obj" | awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort -u |
    comm -23 - <(printf '%s\n' "$comdat") | sed "s|\$| $obj|"
done | sort | awk '
  { pending = ($2 ~ /pending_for_/) }
  $1 != prev { prev = $1; real = ""; stub = "" }
  { if (pending) { if (real != "") bad[$1] = "stand-in " $2 " outlived " real
                   else if (stub != "") bad[$1] = "two stand-ins: " stub " and " $2
                   stub = $2 }
    else if (real != "") bad[$1] = "defined twice: " real " and " $2
    else { real = $2; if (stub != "") bad[$1] = "stand-in " stub " outlived " real } }
  END { n = 0; for (s in bad) { print s ": " bad[s]; n++ } exit n > 0 }'
