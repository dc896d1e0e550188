#!/usr/bin/env bash
# Fetches Scintilla 5.3.3 and Lexilla 5.2.2 from Debian's scite source package
# and unpacks only their two folders into deps/ (git-ignored).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/deps/scite"
version=5.3.3
pkgver=5.3.3-1
sha=79275a4a7e01bf429ff05e0fd699b79dc016d705335b393905b4f2cc43799a64
orig="scite_${version}.orig.tar.gz"

if [ -f "$dest/.complete" ]; then exit 0; fi

cache="$here/deps/download"
mkdir -p "$cache"
if [ ! -f "$cache/$orig" ] || ! echo "$sha  $cache/$orig" | sha256sum -c --status; then
  # apt needs deb-src entries; derive them from the binary sources when absent.
  if ! grep -rqs '^[^#]*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ ; then
    src=/etc/apt/sources.list.d/tarvelo-deb-src.sources
    : > "$src"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$src" ] || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$src"
      echo >> "$src"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/tarvelo-deb-src.list || true
    fi
    apt-get update -qq
  fi
  (cd "$cache" && apt-get source -o APT::Sandbox::User=root --download-only -qq "scite=$pkgver" >/dev/null)
fi
echo "$sha  $cache/$orig" | sha256sum -c --status || { echo "checksum mismatch for $orig" >&2; exit 1; }

rm -rf "$dest.tmp" && mkdir -p "$dest.tmp"
tar -xzf "$cache/$orig" -C "$dest.tmp" scintilla lexilla
rm -rf "$dest" && mv "$dest.tmp" "$dest"
touch "$dest/.complete"
