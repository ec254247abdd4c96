#!/usr/bin/env bash
# Benchmarks: the discovery pass under Wine against its floor, the idle bar, the bar's stall
# while the pointer sweeps the tabs, the hover latency and the capture's memory, the bookmark
# menu's opening, and the logic
# benchmarks natively. They print ratios measured side by side; nothing passes or fails on time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target bench_pass bench_hints bench_bookmarks RiloQuend RiloWineKeeper
cmake --preset native >/dev/null
cmake --build --preset native --target bench_logic

build/native/bench_logic

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
trap rilo_wine_down EXIT
rilo_wine_up
wine build/win32/bench_pass.exe "${RILO_IDLE_SECONDS:-30}" </dev/null 2>&1
echo
wine build/win32/bench_hints.exe </dev/null 2>&1
echo
wine build/win32/bench_bookmarks.exe </dev/null 2>&1
