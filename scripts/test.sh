#!/usr/bin/env bash
# Builds everything and runs the three test levels: native unit tests (and short fuzz runs),
# the Win32 tests under Wine, and the end-to-end scenarios under Wine + Xvfb.
# Installs what is missing first; starts Xvfb and a Wine prefix of its own and stops them again.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-layers.sh

echo "== build: Windows programs (mingw-w64 i686)"
cmake --preset mingw >/dev/null
cmake --build --preset mingw
echo "== build: native logic, tests, benchmarks, fuzzers"
cmake --preset native >/dev/null
cmake --build --preset native

echo "== level 1: native unit tests"
ctest --test-dir build/native --output-on-failure -j2 -L unit

echo "== fuzzing: a short fixed run of each target on its seed corpus"
# Inputs up to 64 KiB from the first run on (not libFuzzer's default of 4 KiB, grown slowly), so
# that work growing faster than the input shows; such an input then hits the 5 s timeout.
for fuzzer in build/native/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=${fuzzer##*/fuzz_}
  work="build/fuzz-corpus/$name"
  mkdir -p "$work"
  cp -r "tests/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  "$fuzzer" -max_total_time="${RILO_FUZZ_SECONDS:-15}" -rss_limit_mb=2048 -timeout=5 \
    -max_len=65536 -len_control=0 \
    -print_final_stats=0 "$work" 2>"build/fuzz-$name.log" || {
      tail -40 "build/fuzz-$name.log"; echo "fuzzer $name found a failure"; exit 1; }
  echo "fuzz_$name: $(grep -E '^#[0-9]+.*DONE' "build/fuzz-$name.log" | tail -1 || true)"
done

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
trap rilo_wine_down EXIT
rilo_wine_up

echo "== level 2: Win32 tests under Wine"
# The first start of the test program in a fresh prefix is the slowest: let it happen outside
# ctest's discovery time-out.
timeout 180 wine build/win32/win32_tests.exe --gtest_list_tests >/dev/null 2>&1 || true
ctest --test-dir build/win32 --output-on-failure -L win32
# The font dialog as a Win32 test left it, kept as a PNG beside the build.
if [ -f build/win32/font-dialog.bmp ]; then
  convert build/win32/font-dialog.bmp build/win32/font-dialog.png
fi

# The end-to-end runner sets up a display and a session of its own.
rilo_wine_down

echo "== level 3: end to end under Wine + Xvfb"
bash tests/e2e/lib.sh
