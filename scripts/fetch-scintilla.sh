#!/usr/bin/env bash
# Fetches Scintilla 5.3.3 and Lexilla 5.2.2 from Debian's scite source package
# and unpacks only their two folders into deps/scite (git-ignored).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/fetch-deb-source.sh" scite scite=5.3.3-1 scite_5.3.3.orig.tar.gz \
  79275a4a7e01bf429ff05e0fd699b79dc016d705335b393905b4f2cc43799a64 scintilla lexilla
