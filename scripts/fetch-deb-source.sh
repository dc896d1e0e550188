#!/usr/bin/env bash
# Fetches one Debian source package's upstream tarball with apt, checks its sha256 and unpacks
# the named members into deps/NAME (git-ignored). Nothing fetched is ever committed.
# Usage: scripts/fetch-deb-source.sh NAME PACKAGE=VERSION TARBALL SHA256 [--strip N] MEMBER...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
name=$1 pkg=$2 orig=$3 sha=$4
shift 4
strip=0
if [ "${1:-}" = --strip ]; then strip=$2; shift 2; fi
dest="$here/deps/$name"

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
  (cd "$cache" && apt-get source -o APT::Sandbox::User=root --download-only -qq "$pkg" >/dev/null)
fi
echo "$sha  $cache/$orig" | sha256sum -c --status || { echo "checksum mismatch for $orig" >&2; exit 1; }

rm -rf "$dest.tmp" && mkdir -p "$dest.tmp"
tar -xf "$cache/$orig" -C "$dest.tmp" --strip-components="$strip" "$@"
rm -rf "$dest" && mv "$dest.tmp" "$dest"
touch "$dest/.complete"
