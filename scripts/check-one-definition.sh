#!/usr/bin/env bash
# The program links with --allow-multiple-definition so that stand-ins for pending features
# give way to real definitions. This check keeps that from hiding a real clash: no external
# symbol may be defined by two of the program's own objects (stand-in files excepted).
# Usage: check-one-definition.sh OBJECT...
set -euo pipefail
nm=x86_64-w64-mingw32-nm
objdump=x86_64-w64-mingw32-objdump
for obj in "$@"; do
  case "$obj" in */pending_for_*) continue ;; esac
  # Inline functions, templates and the like live in COMDAT sections named .text$SYMBOL.
  comdat=$("$objdump" -h "$obj" | awk '$2 ~ /\$/ { sub(/^[^$]*\$/, "", $2); print $2 }' | sort -u)
  "$nm" --defined-only --extern-only "$obj" | awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort -u |
    comm -23 - <(printf '%s\n' "$comdat") | sed "s|\$| $obj|"
done | sort | awk '{ if ($1 == prev) { dup[$1] = dup[$1] " " $2 } else { first[$1] = $2 } prev = $1 }
  END { n = 0; for (s in dup) { print "defined twice: " s " in " first[s] dup[s]; n++ } exit n > 0 }'
