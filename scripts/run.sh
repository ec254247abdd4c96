#!/usr/bin/env bash
# Runs the tab bar beside three stand-in editor windows. On $DISPLAY, until the tab bar is
# closed; without a display, on a private Xvfb until the three tabs are up, then writes a
# screenshot to build/screenshot.png and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target RiloTab RiloQuend RiloProbe RiloWineKeeper

own_display=1
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then own_display=0; fi

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rilo_wine_down
}
trap cleanup EXIT
rilo_wine_up

demo=build/demo
mkdir -p "$demo"
cp -f build/win32/RiloTab.exe build/win32/RiloQuend.exe "$demo/"
probe() { wine build/win32/RiloProbe.exe "$@"; }

wine "$demo/RiloQuend.exe" 'C:\文書\議事録.txt' 'C:\文書\設計メモ.rla' 'C:\work\readme.txt' \
  --pos=80,150,700,420 >/dev/null 2>&1 </dev/null &
pids+=($!)
probe wait-editors 3 15000 >/dev/null
wine "$demo/RiloTab.exe" >/dev/null 2>&1 </dev/null &
bar=$!
pids+=("$bar")
probe wait-tabs 3 15000 >/dev/null
probe tabs

if [ "$own_display" = 1 ]; then
  import -window root build/screenshot.png
  echo "screenshot: build/screenshot.png"
else
  echo "RiloTab is running; close it with its X button to end."
  wait "$bar" || true
fi
