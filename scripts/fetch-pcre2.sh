#!/usr/bin/env bash
# Fetches PCRE2 10.42 from Debian's pcre2 source package and unpacks its src/ folder into
# deps/pcre2 (git-ignored).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/fetch-deb-source.sh" pcre2 pcre2=10.42-1 pcre2_10.42.orig.tar.gz \
  c33b418e3b936ee3153de2c61cc638e7e4fe3156022a5c77d0711bcbb9d64f1f --strip 1 pcre2-10.42/src
