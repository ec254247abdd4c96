# shellcheck shell=bash
# Sourced by the scripts: a private 32-bit Wine prefix and, when there is no display, a private
# Xvfb. rilo_wine_up starts what is needed and records process ids; rilo_wine_down stops
# exactly those (never anything by name).
#
#   RILO_BUILD    build folder of the Windows build (default build/win32)
#   RILO_DISPLAY  display number for a private Xvfb (default: the first free one from 97)

RILO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
: "${RILO_BUILD:=$RILO_ROOT/build/win32}"
: "${WINEPREFIX:=$RILO_ROOT/build/wineprefix}"
export WINEPREFIX
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
RILO_XVFB_PID=""
RILO_KEEPER_PID=""

rilo_prefix_registry() {
  # Faces the program asks for, mapped to an installed CJK font so Japanese is not boxes.
  local reg="$WINEPREFIX/rilo-settings.reg"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "メイリオ" "Meiryo" "Meiryo UI" "Tahoma" "MS UI Gothic" "Segoe UI" \
                "ＭＳ Ｐゴシック" "ＭＳ ゴシック" "MS Shell Dlg" "MS Shell Dlg 2"; do
      printf '"%s"="IPAPGothic"\r\n' "$face"
    done
    # No window manager here: Wine draws the frames itself, and hiding or minimising a window
    # does not stall waiting for a manager that never answers.
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
    printf '"Managed"="N"\r\n"Decorated"="N"\r\n' 
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
  wine regedit /S "$reg" >/dev/null 2>&1
  wineserver -w
}

rilo_prefix_ready() {
  if [ ! -f "$WINEPREFIX/.rilo-ready-2" ]; then
    echo "creating Wine prefix in $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    rilo_prefix_registry
    touch "$WINEPREFIX/.rilo-ready-2"
  fi
}

rilo_wine_up() {
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    local n="${RILO_DISPLAY:-}"
    if [ -z "$n" ]; then
      # The first display number nobody holds (a killed server may have left its lock behind).
      for n in $(seq 97 199); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
      done
    fi
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    RILO_XVFB_PID=$!
    export DISPLAY=":$n"
    local up=0
    for _ in $(seq 1 100); do
      if xdpyinfo >/dev/null 2>&1; then up=1; break; fi
      sleep 0.05
    done
    if [ "$up" != 1 ]; then
      echo "Xvfb did not start on display :$n" >&2
      return 1
    fi
  fi
  rilo_prefix_ready
  # Keep one wineserver and the desktop alive for the whole run so each test does not pay
  # Wine's start-up, and so no Wine service inherits (and holds open) a test's output pipe.
  wineserver -p >/dev/null 2>&1
  if [ -x "$RILO_BUILD/RiloWineKeeper.exe" ]; then
    local ready="$WINEPREFIX/drive_c/keeper-ready"
    rm -f "$ready"
    wine "$RILO_BUILD/RiloWineKeeper.exe" 'C:\keeper-ready' >/dev/null 2>&1 </dev/null &
    RILO_KEEPER_PID=$!
    for _ in $(seq 1 200); do
      [ -f "$ready" ] && break
      sleep 0.05
    done
  fi
}

rilo_wine_down() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$RILO_KEEPER_PID" ]; then
    wait "$RILO_KEEPER_PID" 2>/dev/null || true
    RILO_KEEPER_PID=""
  fi
  if [ -n "$RILO_XVFB_PID" ]; then
    kill "$RILO_XVFB_PID" 2>/dev/null || true
    wait "$RILO_XVFB_PID" 2>/dev/null || true
    RILO_XVFB_PID=""
  fi
}
