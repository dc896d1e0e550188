# Sourced by the run, test and bench scripts: a private Wine set-up under the build tree.
# Usage: source scripts/wine-env.sh BUILD_DIR
_tv_build=${1:?build dir}
export WINEARCH=win64
export WINEPREFIX=${WINEPREFIX_OVERRIDE:-$_tv_build/wineprefix}
export WINEDEBUG=-all
export WINELOADER=/usr/lib/wine/wine64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINE_BIN=/usr/lib/wine/wine64
export WINESERVER_BIN=/usr/lib/wine/wineserver
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC

# Creates the prefix once; maps the fonts Windows has and Wine lacks to installed ones.
wine_prefix_init() {
  if [ -f "$WINEPREFIX/.tarvelo-ready" ]; then return 0; fi
  mkdir -p "$WINEPREFIX"
  "$WINE_BIN" wineboot -i </dev/null >/dev/null 2>&1 || true
  local key='HKCU\Software\Wine\Fonts\Replacements'
  "$WINE_BIN" reg add "$key" /v "Segoe UI" /d "DejaVu Sans" /f </dev/null >/dev/null 2>&1
  "$WINE_BIN" reg add "$key" /v "Segoe UI Semibold" /d "DejaVu Sans" /f </dev/null >/dev/null 2>&1
  "$WINE_BIN" reg add "$key" /v "Consolas" /d "DejaVu Sans Mono" /f </dev/null >/dev/null 2>&1
  "$WINE_BIN" reg add "$key" /v "Microsoft YaHei" /d "WenQuanYi Micro Hei" /f </dev/null >/dev/null 2>&1
  # Without a window manager Wine waits two seconds for each hidden managed window to be
  # withdrawn; the window tests show and hide pop-ups (the quick-open popup takes the focus, so
  # it is managed), so their windows stay unmanaged.
  "$WINE_BIN" reg add 'HKCU\Software\Wine\AppDefaults\window_tests.exe\X11 Driver' /v Managed /d N /f \
    </dev/null >/dev/null 2>&1
  "$WINESERVER_BIN" -w
  touch "$WINEPREFIX/.tarvelo-ready"
}

# A persistent server keeps every later start fast; its service processes keep stdio,
# so they get /dev/null or a caller that waits on a pipe would never finish.
wine_server_start() {
  "$WINESERVER_BIN" -p </dev/null >/dev/null 2>&1
  "$WINE_BIN" wineboot </dev/null >/dev/null 2>&1 || true
}

wine_server_stop() {
  "$WINESERVER_BIN" -k </dev/null >/dev/null 2>&1 || true
}

# Starts Xvfb when there is no display; sets DISPLAY.
xvfb_start() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${TARVELO_FORCE_XVFB:-}" ]; then return 0; fi
  local n
  for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
      _tv_xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
      return 0
    fi
  done
  echo "no free X display" >&2; return 1
}

xvfb_stop() {
  if [ -n "${_tv_xvfb_pid:-}" ]; then kill "$_tv_xvfb_pid" 2>/dev/null || true; wait "$_tv_xvfb_pid" 2>/dev/null || true; fi
}
